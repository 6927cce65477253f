#pragma once
#include <cstdint>
#include <optional>

#include "engine/object/Behaviour.h"
#include "engine/ui/UiEvent.h"

namespace pm::game {

// One icon placement: the object carries an image and a button, and its first child (a frame, a
// label) is shown with the picture. Hidden until the fetcher holds an active, ready record whose id is
// indexOfAd; from then on it shows that record for the life of the object.
class TSIconAds : public Behaviour {
public:
    std::int32_t indexOfAd = 0;  // set in the scene
    bool showingAd = false;
    std::int32_t tempIndex = 0;  // position in the fetcher's list of the record shown

    void onclick();
    void ShowAdIcon();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Routine CheckForIconAd();
    Routine WaitForAdsToBeFetched();

    std::optional<ui::UiEvent<>::ListenerId> clickListener_;
};

}  // namespace pm::game
