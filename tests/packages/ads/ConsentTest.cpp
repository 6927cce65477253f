/*
 * Runs the consent flow against a simulated region, a clock moved by hand and a headless form. A
 * test creates a ConsentService over a rig and a storage, and mostly goes through Gather, which
 * updates the consent information and then shows a form if one is needed. An answer tapped on the
 * presenter changes the status at once, while the dismissal callback waits for the next Tick. The
 * storage outlives the service, so a test can begin with a stored decision or play a second
 * launch.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/Log.h"
#include "packages/ads/Consent.h"
#include "tests/packages/ads/AdsTestRig.h"

namespace pm::ads {
namespace {

using testing::AdsTestRig;

// Keeps the values in a map that tests fill and inspect directly. A key that was never written
// reads as nullopt, which stays distinct from a stored 0.
struct MemoryStorage final : ConsentStorage {
    std::optional<int> ReadInt(std::string_view key) const override {
        auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional<int>(it->second);
    }
    void WriteInt(std::string_view key, int value) override { values[std::string(key)] = value; }
    std::map<std::string, int> values;
};

// The game's gathering step: update, then the form if required. The outcome is the error text, or
// "ok", or "pending" while the callback has not run; it is shared because the form may be answered
// after this returns.
std::shared_ptr<std::string> Gather(AdsTestRig& rig, ConsentService& consent, ConsentRequestParameters parameters = {}) {
    auto outcome = std::make_shared<std::string>("pending");
    // The count is shared by both callbacks. Whichever way the gathering ends adds 1, so the form
    // callback fails the test if something had already completed before it.
    auto calls = std::make_shared<int>(0);
    // The service is captured by reference and must stay alive until the update has answered; the
    // Advance below gives it the time to do so.
    consent.RequestConsentInfoUpdate(parameters, [&consent, outcome, calls](std::optional<FormError> error) {
        // A failed update ends the gathering here: its text is the outcome and no form is
        // requested.
        if (error) {
            *outcome = error->message;
            ++*calls;
            return;
        }
        consent.LoadAndShowConsentFormIfRequired([outcome, calls](std::optional<FormError> formError) {
            *outcome = formError ? formError->message : "ok";
            EXPECT_EQ(++*calls, 1) << "the gathering completes exactly once";
        });
    });
    rig.Advance(1.5);  // the update's latency, then the form's
    return outcome;
}

TEST(Consent, OutsideTheRegionNoConsentIsNeededAndNoFormShows) {
    AdSimulation sim;
    sim.consentRegion = ConsentRegion::Other;
    AdsTestRig rig(sim);
    MemoryStorage storage;
    auto consent = ConsentService::Create(rig.runtime, storage);
    // Even outside the region the status starts undecided. Only the update turns it into
    // NotRequired, and ads are held back until then.
    EXPECT_EQ(consent->Status(), ConsentStatus::NotDetermined);
    EXPECT_FALSE(consent->CanRequestAds());
    EXPECT_EQ(*Gather(rig, *consent), "ok");
    EXPECT_FALSE(rig.presenter.ConsentFormShown());
    EXPECT_EQ(consent->Status(), ConsentStatus::NotRequired);
    EXPECT_TRUE(consent->CanRequestAds());
    EXPECT_FALSE(consent->IsConsentFormAvailable());
}

TEST(Consent, InTheRegionTheFirstRunAsksAndEitherAnswerDecides) {
    struct Case {
        std::string_view button;
        bool personalised;
    };
    for (const Case& c : {Case{"Consent", true}, Case{"Do not consent", false}}) {
        SCOPED_TRACE(std::string(c.button));
        AdsTestRig rig;
        MemoryStorage storage;
        auto consent = ConsentService::Create(rig.runtime, storage);
        auto gathered = Gather(rig, *consent);
        EXPECT_EQ(*gathered, "pending") << "the form waits for an answer";
        EXPECT_EQ(consent->Status(), ConsentStatus::Required);
        EXPECT_FALSE(consent->CanRequestAds());
        ASSERT_TRUE(rig.presenter.ConsentFormShown());
        EXPECT_TRUE(rig.presenter.IsControlShown("Consent"));
        EXPECT_TRUE(rig.presenter.IsControlShown("Do not consent"));

        std::string outcome = "pending";
        // The error goes to this second caller alone. The first form stays up, can still be
        // answered, and `gathered` remains pending on it.
        consent->LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { outcome = e ? e->message : "ok"; });
        rig.Advance(1.0);
        EXPECT_EQ(outcome, "A consent form is already on screen") << "a second form never stacks on the first";

        ASSERT_TRUE(rig.presenter.Tap(c.button));
        EXPECT_FALSE(rig.presenter.ConsentFormShown());
        // Both answers give Obtained and let ads be requested; a refusal shows only in
        // CanShowPersonalizedAds.
        EXPECT_EQ(consent->Status(), ConsentStatus::Obtained);
        EXPECT_TRUE(consent->CanRequestAds());
        EXPECT_EQ(consent->CanShowPersonalizedAds(), c.personalised);
        EXPECT_FALSE(rig.presenter.Tap(c.button)) << "the form is gone";
        EXPECT_EQ(*gathered, "pending") << "the dismissal is raised from the next Tick";
        rig.Tick();
        EXPECT_EQ(*gathered, "ok");

        // A new service on the same storage (the next launch) knows the decision before any update.
        AdsTestRig nextRun;
        auto again = ConsentService::Create(nextRun.runtime, storage);
        EXPECT_EQ(again->Status(), ConsentStatus::Obtained);
        EXPECT_TRUE(again->CanRequestAds());
        EXPECT_EQ(again->CanShowPersonalizedAds(), c.personalised);
        // The update has to keep Obtained. Falling back to Required would put the form in front of
        // a player who has already answered.
        EXPECT_EQ(*Gather(nextRun, *again), "ok");
        EXPECT_FALSE(nextRun.presenter.ConsentFormShown()) << "a decided player is not asked again";
        EXPECT_EQ(again->Status(), ConsentStatus::Obtained);
    }
}

TEST(Consent, ALaterFormReplacesTheAnswerAndIsShownOnce) {
    AdsTestRig rig;
    MemoryStorage storage;
    auto consent = ConsentService::Create(rig.runtime, storage);
    Gather(rig, *consent);
    ASSERT_TRUE(rig.presenter.Tap("Consent"));
    rig.Tick();
    std::shared_ptr<ConsentForm> form;
    // LoadConsentForm hands over a form even after a decision, whereas
    // LoadAndShowConsentFormIfRequired shows none once consent is Obtained. This is the way to let
    // a player change their mind.
    consent->LoadConsentForm([&](std::shared_ptr<ConsentForm> f, std::optional<FormError> e) {
        // ASSERT leaves only the lambda. On an error `form` stays null, and the ASSERT_TRUE(form)
        // further down is what ends the test.
        ASSERT_FALSE(e);
        form = f;
    });
    rig.Advance(0.5);
    ASSERT_TRUE(form);
    int dismissals = 0;
    // A clean dismissal adds 1 and an error adds 100, so one number tells both apart: 0 after the
    // tap, 1 after the Tick, 101 once the second Show is refused.
    form->Show([&](std::optional<FormError> e) { dismissals += e ? 100 : 1; });
    ASSERT_TRUE(rig.presenter.Tap("Do not consent"));
    EXPECT_EQ(dismissals, 0);
    rig.Tick();
    EXPECT_EQ(dismissals, 1);
    EXPECT_FALSE(consent->CanShowPersonalizedAds()) << "the later answer replaces the earlier one";
    form->Show([&](std::optional<FormError> e) { dismissals += e ? 100 : 1; });
    rig.Tick();
    EXPECT_EQ(dismissals, 101) << "a form is shown once";
}

TEST(Consent, AnInjectedUpdateErrorIsReportedAndLeavesTheStoredStatus) {
    MemoryStorage storage;
    // The decision has to be in the storage before Create, which is when the service reads it.
    storage.values[std::string(ConsentService::kStatusKey)] = static_cast<int>(ConsentStatus::Obtained);
    storage.values[std::string(ConsentService::kPersonalisedKey)] = 1;
    AdSimulation sim;
    sim.consentUpdateError = "Simulated consent update error.";
    AdsTestRig rig(sim);
    auto consent = ConsentService::Create(rig.runtime, storage);
    EXPECT_EQ(*Gather(rig, *consent), "Simulated consent update error.");
    EXPECT_FALSE(rig.presenter.ConsentFormShown());
    EXPECT_EQ(consent->Status(), ConsentStatus::Obtained);
    EXPECT_TRUE(consent->CanRequestAds()) << "a stored decision still lets ads start";
}

TEST(Consent, AnInjectedFormErrorEndsTheGathering) {
    AdSimulation sim;
    sim.consentFormError = "Simulated consent form error.";
    AdsTestRig rig(sim);
    MemoryStorage storage;
    auto consent = ConsentService::Create(rig.runtime, storage);
    EXPECT_EQ(*Gather(rig, *consent), "Simulated consent form error.");
    EXPECT_FALSE(rig.presenter.ConsentFormShown());
    // The update itself succeeded, so consent is required but unanswered. A form that fails to
    // appear must not count as an answer.
    EXPECT_FALSE(consent->CanRequestAds());
}

TEST(Consent, RequestParametersDecideTheGeography) {
    // The simulated device keeps this default id in the rows below, so listing it makes the device
    // a test device.
    const std::string device = AdSimulation{}.deviceHashedId;
    struct Case {
        std::string name;
        ConsentRegion region;
        ConsentRequestParameters parameters;
        ConsentStatus expected;
        // Nobody taps a button here, so "pending" means that a form is waiting and "ok" that none
        // was needed.
        std::string outcome;
    };
    // The first two rows differ only in the listed id: the debug geography takes effect on a
    // listed device and is ignored on another. An under-age request needs no form even in the
    // region. A malformed id fails the update before any status is decided.
    const Case cases[] = {
        {"debug EEA on a listed device", ConsentRegion::Other, {false, {DebugGeography::Eea, {device}}},
         ConsentStatus::Required, "pending"},
        {"debug EEA on an unlisted device", ConsentRegion::Other,
         {false, {DebugGeography::Eea, {"0123456789ABCDEF0123456789ABCDEF"}}}, ConsentStatus::NotRequired, "ok"},
        {"debug outside the EEA", ConsentRegion::Eea, {false, {DebugGeography::NotEea, {device}}},
         ConsentStatus::NotRequired, "ok"},
        {"under age", ConsentRegion::Eea, {true, {}}, ConsentStatus::NotRequired, "ok"},
        {"malformed test device id", ConsentRegion::Eea, {false, {DebugGeography::Eea, {"abc"}}},
         ConsentStatus::NotDetermined,
         "Test device id \"abc\" is not 32 upper-case hexadecimal digits; use the hashed id this service logs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdSimulation sim;
        sim.consentRegion = c.region;
        AdsTestRig rig(sim);
        MemoryStorage storage;
        auto consent = ConsentService::Create(rig.runtime, storage);
        EXPECT_EQ(*Gather(rig, *consent, c.parameters), c.outcome);
        EXPECT_EQ(consent->Status(), c.expected);
        // Personalised ads need an actual "Consent" answer; NotRequired alone does not allow them.
        EXPECT_FALSE(consent->CanShowPersonalizedAds());
    }
}

TEST(Consent, ACorruptStoredStatusIsReportedAndAskedAgain) {
    MemoryStorage storage;
    storage.values[std::string(ConsentService::kStatusKey)] = 9;
    AdsTestRig rig;
    // The capture must exist before the service does, because the bad value is reported from
    // inside Create.
    LogCapture log;
    auto consent = ConsentService::Create(rig.runtime, storage);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"Consent service: the stored value 9 under \"ads.consent.status\" "
                                                     "is not a consent status (0 to 3); consent will be asked again"});
    EXPECT_EQ(consent->Status(), ConsentStatus::NotDetermined);
    // The key is spelled out instead of taken from kStatusKey, so renaming the constant, which
    // would orphan decisions already stored, fails here.
    EXPECT_EQ(storage.values.at("ads.consent.status"), 9) << "nothing is overwritten before a new answer";
    Gather(rig, *consent);
    EXPECT_TRUE(rig.presenter.ConsentFormShown());
}

}  // namespace
}  // namespace pm::ads
