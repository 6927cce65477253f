#pragma once
#include <memory>
#include <string>

#include "engine/object/Behaviour.h"

namespace pm::ads {
class ConsentForm;
}

namespace pm::game {

// A stand-alone consent flow: when its scene starts it updates the consent information, loads the
// form where one exists and shows it while consent is required. Every service error is written to
// the error log and ends the flow.
class GDPRScript : public Behaviour {
public:
    // The hashed id of the test device the debug geography applies to: 32 upper-case hex digits.
    std::string testDeviceHashedId;
    std::shared_ptr<ads::ConsentForm> _consentForm;

protected:
    void OnSceneStart() override;

private:
    void LoadForm();
};

}  // namespace pm::game
