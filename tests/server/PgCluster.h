// PgCluster: a private PostgreSQL cluster for one test process, so the
// server's tests run against PostgreSQL as well as SQLite with nothing set
// up beforehand. The first test that needs it makes the cluster (initdb in a
// fresh temporary folder) and starts the server on a Unix socket in that
// folder, with no TCP port at all; every test then takes a fresh database
// of its own. The server stops and the folder goes when the process ends,
// and the server is started so that it also stops if the process dies.
//
// PostgreSQL will not run as root: when the tests run as root, the cluster
// belongs to and runs as the "postgres" system user, which the package
// makes; otherwise it runs as the current user.
//
// The binaries are looked for in PAIRHEAP_PG_BINDIR, else in the newest
// /usr/lib/postgresql/<version>/bin. When there are none, Available() is
// false with the reason and the PostgreSQL cases skip; with
// PAIRHEAP_REQUIRE_POSTGRES=1 in the environment they fail instead.
#pragma once

#include <string>

namespace ph::server::test {

class PgCluster {
public:
    // Whether the binaries are installed; `why` says what is missing when not.
    static bool Available(std::string& why);
    // Whether PAIRHEAP_REQUIRE_POSTGRES asks for a failure instead of a skip.
    static bool Required();

    // The process's cluster, started on the first call. Throws
    // std::runtime_error (with the server's log) when it cannot start.
    static PgCluster& Shared();

    // Makes a fresh, empty database and returns its libpq connection text.
    std::string NewDatabase();
    // Ends every session on the database of `conninfo`, as a server
    // restart or an administrator would; returns how many were ended.
    int EndSessions(const std::string& conninfo);
    // Runs a test's own fixed SQL on the database of `conninfo` as the superuser.
    void Execute(const std::string& conninfo, const char* sql);

    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

private:
    PgCluster();
    // Stops the server, if it runs, and removes the folder.
    void Stop();
    std::string Admin() const;

    std::string folder_;
    std::string bin_;
    int port_ = 0;
    int pid_ = 0;
    int databases_ = 0;
};

}  // namespace ph::server::test
