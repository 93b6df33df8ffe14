// IReference: a pooled object that has state to drop when it goes back to
// its pool, so the next user gets it clean.
#pragma once

// Implemented by pool elements; ObjectPool calls Clear on every release.
class IReference {
public:
    virtual ~IReference() = default;
    // Drops whatever the last user left in the object.
    virtual void Clear() = 0;
};
