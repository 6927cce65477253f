#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/object/Behaviour.h"

namespace pm::game {

// Gathers the player's consent to personalised ads through the primary network's consent service:
// updates the consent information, then shows the form where it is required. MobAdsNetwork drives it
// at start.
class ConsentController : public Behaviour {
public:
    // True when the stored consent status is obtained or not required.
    bool CanRequestAds() const;
    // Runs `done` exactly once: with the error's message when the update or the form failed, else
    // with nothing.
    void GatherConsent(std::function<void(std::optional<std::string> error)> done);
};

}  // namespace pm::game
