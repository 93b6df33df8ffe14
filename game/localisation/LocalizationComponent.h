// LocalizationComponent: the base of the components that make a part of a
// window or scene follow the current language. While enabled, a component
// listens to LanguageData::OnLanguageChanged; it refreshes when it is
// enabled and whenever the event is raised. A disabled component keeps what
// it showed last and follows again once enabled.
#pragma once

#include "engine/core/Component.h"

class LocalizationComponent : public ph::Component {
public:
    // Applies the current language to what the component drives.
    virtual void RefreshDisplay() = 0;

protected:
    // Adds RefreshDisplay to the event, then refreshes once.
    void OnEnable() override;
    // Takes this component's RefreshDisplay off the event.
    void OnDisable() override;
};
