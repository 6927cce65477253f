#include "game/ads/OverlayAdPresenter.h"

#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/Widgets.h"

namespace pm::game {

namespace {

using glm::vec2;
namespace colour = uikit::colour;

// The ad networks' own controls, in their look rather than the game's.
constexpr ui::Color kFormShade{0, 0, 0, 0.78f};
// The form's panel is opaque: no tint of its border shows through.
constexpr ui::Color kFormPanel{glm::vec3(colour::kPanel), 1};
constexpr ui::Color kCloseButton{0.05f, 0.05f, 0.07f, 0.85f};
constexpr ui::Color kBanner{0.16f, 0.30f, 0.62f, 1};

// Each network's creatives have their own tint, so a tester tells them apart at a glance.
ui::Color NetworkColour(const std::string& network) {
    return network == "Secondary" ? ui::Color{0.42f, 0.20f, 0.58f, 1} : ui::Color{0.12f, 0.32f, 0.62f, 1};
}

// The colour bars of a broadcast test card: nobody mistakes the creative for a real advert.
std::shared_ptr<ui::Bitmap> TestBars() {
    static constexpr glm::u8vec4 kBars[] = {{235, 235, 235, 255}, {235, 235, 16, 255}, {16, 235, 235, 255},
                                            {16, 235, 16, 255},   {235, 16, 235, 255}, {235, 16, 16, 255},
                                            {16, 16, 235, 255}};
    constexpr int kBarWidth = 32;
    auto b = ui::Bitmap::Make(kBarWidth * 7, 4);
    for (int x = 0; x < b->width; ++x)
        for (int y = 0; y < b->height; ++y) b->Set(x, y, kBars[x / kBarWidth]);
    return b;
}

ui::RectTransform& Rect(Object& element) { return *element.GetComponent<ui::RectTransform>(); }

}  // namespace

// The pictures the presenter draws with: stretched over their elements, as the networks' creatives are.
struct OverlayAdPresenter::Art {
    ui::Sprite card = uikit::SpriteOf(ui::RoundedRectBitmap(640, 320, 24));
    ui::Sprite pill = uikit::SpriteOf(ui::RoundedRectBitmap(300, 60, 30));
    ui::Sprite button = uikit::SpriteOf(ui::RoundedRectBitmap(300, 80, 20));
    ui::Sprite round = uikit::SpriteOf(ui::RoundedRectBitmap(96, 96, 48));
    ui::Sprite banner = uikit::SpriteOf(ui::RoundedRectBitmap(320, 50, 6));
    ui::Sprite cross = uikit::SpriteOf(uikit::IconBitmap(uikit::Icon::Cross, 96));
    ui::Sprite bars = uikit::SpriteOf(TestBars());
    ui::Sprite backdrop = uikit::SpriteOf(ui::GradientBitmap({0.20f, 0.22f, 0.30f, 1}, {0.04f, 0.04f, 0.06f, 1}));
};

OverlayAdPresenter::OverlayAdPresenter(ui::UiSystem& ui) : ui_(ui), art_(std::make_unique<Art>()) {}

OverlayAdPresenter::~OverlayAdPresenter() {
    // The layers belong to the overlay, which outlives this presenter: take them down with it.
    for (Ref<Object>* layer : {&bannerLayer_, &fullScreen_, &consentForm_})
        if (Object* o = layer->Get()) o->GetEngine().Destroy(*o);
}

template <class Press>
void OverlayAdPresenter::OnClick(ui::Image& control, Press press) {
    control.raycastTarget = true;
    auto& button = control.GetObject().AddComponent<ui::Button>();
    button.targetGraphic = &control;
    // The control goes with the presenter (its destructor takes the layers down): a press after that
    // does nothing.
    button.onClick.AddListener(BindToLife(Ref<Object>(&control.GetObject()), [this, press] {
        if (ads::AdControls* controls = Controls()) press(*controls);
    }));
}

void OverlayAdPresenter::EnsureLayers() {
    if (bannerLayer_ && fullScreen_ && consentForm_) return;
    Object& overlay = ui_.Overlay().GetObject();
    overlay.GetEngine().BuildObjects([&] {
        // Order is stacking: later siblings draw above and are hit first.
        if (!bannerLayer_) bannerLayer_ = &uikit::Group(overlay, "Ad banners");
        if (!fullScreen_) BuildFullScreen(overlay);
        if (!consentForm_) BuildConsentForm(overlay);
    });
}

void OverlayAdPresenter::BuildFullScreen(Object& overlay) {
    // The body catches every touch, and has no handler: nothing under the ad reacts.
    Object& root = uikit::FullScreen(overlay, kFullScreenRoot, colour::kText);
    root.GetComponent<ui::Image>()->sprite = art_->backdrop;

    ui::Image& card = uikit::Picture(root, std::string(ads::kAdCreativeControl), art_->card, {0, -20}, {1280, 660},
                                     NetworkColour("Primary"));
    OnClick(card, [](ads::AdControls& c) { c.PressAdCreative(); });
    Object& creative = card.GetObject();
    uikit::Picture(creative, "Test bars", art_->bars, {0, 215}, {1200, 150});
    caption_ = &uikit::Label(creative, kCaption, "", {0, 40}, {1200, 160}, 56);
    caption_->effect = ui::TextEffect::Outline;
    caption_->effectColor = {0, 0, 0, 0.9f};
    caption_->effectDistance = {3, 3};
    details_ = &uikit::Label(creative, "Ad details", "", {0, -90}, {1180, 100}, 34, colour::kTextDim);
    // A call to action like a real creative's; the card under it takes the press.
    Object& action =
        uikit::Picture(creative, "Action", art_->button, {0, -230}, {420, 100}, colour::kAccent).GetObject();
    uikit::Label(action, "Label", "Learn more", {0, 0}, {420, 100}, 44);

    // The countdown and the close control keep to the screen's top corners on any aspect ratio; the
    // countdown's edges are 48 units in and 40 down, the close control's 40 in and 32 down.
    Object& topLeft = uikit::Anchor(root, "Top left", {0, 1});
    Object& countdown = uikit::Picture(topLeft, kCountdown, art_->pill, {258, -82}, {420, 84}, kCloseButton).GetObject();
    countdownText_ = &uikit::Label(countdown, "Text", "", {0, 0}, {420, 84}, 40);
    countdown_ = &countdown;

    Object& topRight = uikit::Anchor(root, "Top right", {1, 1});
    ui::Image& close =
        uikit::Picture(topRight, std::string(ads::kCloseAdControl), art_->round, {-100, -92}, {120, 120}, kCloseButton);
    uikit::Picture(close.GetObject(), "Icon", art_->cross, {0, 0}, {96, 96});
    OnClick(close, [](ads::AdControls& c) { c.PressCloseAd(); });
    closeButton_ = &close.GetObject();
    creativeCard_ = &creative;

    root.SetActive(false);
    fullScreen_ = &root;
}

void OverlayAdPresenter::BuildConsentForm(Object& overlay) {
    // A modal form: the shade takes every touch, so only its two answers can be pressed.
    Object& root = uikit::FullScreen(overlay, kConsentRoot, kFormShade);
    Object& panel = uikit::Panel(root, "Consent panel", {0, 0}, {1240, 720}, kFormPanel, 50);
    panel.GetComponent<ui::Image>()->raycastTarget = false;
    uikit::Label(panel, "Consent title", "Ads and your data", {0, 260}, {1100, 100}, 64, colour::kPanelBorder);
    ui::Text& body = uikit::Label(panel, "Consent text",
                                  "Powder & Mud is free thanks to ads. With your consent, our ad partners may use "
                                  "data from this device to choose ads that suit you. Without it you still ride for "
                                  "free and see ads that are not personalised.",
                                  {0, 40}, {1060, 300}, 40);
    body.lineSpacing = 1.15f;
    // Both answers as large and as easy to reach: declining must be no harder than agreeing.
    const struct {
        std::string_view name;
        float x;
        ui::Color colour;
        bool consent;
    } answers[] = {{ads::kDoNotConsentControl, -280, colour::kNeutral, false},
                   {ads::kConsentControl, 280, colour::kAccent, true}};
    const vec2 size{500, 130};
    for (const auto& a : answers) {
        ui::Image& button = uikit::Picture(panel, std::string(a.name), art_->button, {a.x, -230}, size, a.colour);
        uikit::Label(button.GetObject(), "Label", std::string(a.name), {0, 0}, size, 48);
        const bool consent = a.consent;
        OnClick(button, [consent](ads::AdControls& c) { c.PressConsentAnswer(consent); });
    }
    root.SetActive(false);
    consentForm_ = &root;
}

void OverlayAdPresenter::Apply(const ads::FullScreenAdView& view) {
    if (ui::Text* t = caption_.Get()) t->text = view.caption;
    if (ui::Text* t = details_.Get())
        t->text = fmt::format("{} network, {} format. A generated test creative: no advertiser is behind it.",
                              view.network, ads::FormatName(view.format));
    if (Object* card = creativeCard_.Get())
        if (auto* image = card->GetComponent<ui::Image>()) image->color = NetworkColour(view.network);

    // Rewarded formats count down to the reward, the others to the close control.
    const bool rewarded = view.format == ads::AdFormat::Rewarded;
    std::string countdown;
    if (view.secondsLeft > 0)
        countdown = fmt::format("{} in {} s", rewarded ? "Reward" : "Close", view.secondsLeft);
    else if (rewarded)
        countdown = "Reward earned";
    if (ui::Text* t = countdownText_.Get()) t->text = countdown;
    if (Object* o = countdown_.Get()) o->SetActive(!countdown.empty());
    if (Object* o = closeButton_.Get()) o->SetActive(view.closable);
}

void OverlayAdPresenter::ShowFullScreenAd(const ads::FullScreenAdView& view) {
    EnsureLayers();
    Apply(view);
    if (Object* o = fullScreen_.Get()) o->SetActive(true);
    UpdateKeyBlock();
}

void OverlayAdPresenter::UpdateFullScreenAd(const ads::FullScreenAdView& view) { Apply(view); }

void OverlayAdPresenter::HideFullScreenAd() {
    if (Object* o = fullScreen_.Get()) o->SetActive(false);
    UpdateKeyBlock();
}

void OverlayAdPresenter::UpdateKeyBlock() {
    // As on a phone, a full-screen ad or the consent form takes the back key from the game.
    const Object* ad = fullScreen_.Get();
    const Object* form = consentForm_.Get();
    ui_.GetInput().SetKeysBlocked((ad && ad->ActiveSelf()) || (form && form->ActiveSelf()));
}

void OverlayAdPresenter::ShowBanner(const ads::BannerPlacement& banner) {
    EnsureLayers();
    Object* layer = bannerLayer_.Get();
    if (!layer) return;
    Object* object = BannerObject(banner.id);
    if (!object) {
        Engine& engine = layer->GetEngine();
        engine.BuildObjects([&] {
            // Its parts stretch with the banner, whose size comes with each placement.
            ui::Image& image = uikit::Picture(*layer, fmt::format("Banner {}", banner.id), art_->banner, {0, 0}, {0, 0},
                                              kBanner);
            const int id = banner.id;
            OnClick(image, [id](ads::AdControls& c) { c.PressBanner(id); });
            Object& o = image.GetObject();
            Rect(uikit::Picture(o, "Test bars", art_->bars, {0, 0}, {0, 0}).GetObject())
                .Anchors({0, 0}, {0, 1})
                .Pivot({0, 0.5f})
                .At({6, 0})
                .Size({56, -12});
            Rect(uikit::Label(o, "Label", "", {0, 0}, {0, 0}, 22).GetObject()).Stretch().At({34, 0}).Size({-80, 0});
            object = &o;
        });
        banners_[banner.id] = object;
    }

    const int screenWidth = static_cast<int>(ui::Canvas::kReferenceResolution.x);
    const bool fullWidth = banner.size.kind == ads::AdSize::Kind::AdaptiveFullWidth;
    const vec2 size(banner.size.WidthFor(screenWidth), banner.size.HeightFor(screenWidth));
    vec2 anchor{0.5f, 0.5f};
    switch (banner.position) {
        case ads::AdPosition::Top: anchor = {0.5f, 1}; break;
        case ads::AdPosition::Bottom: anchor = {0.5f, 0}; break;
        case ads::AdPosition::TopLeft: anchor = {0, 1}; break;
        case ads::AdPosition::TopRight: anchor = {1, 1}; break;
        case ads::AdPosition::BottomLeft: anchor = {0, 0}; break;
        case ads::AdPosition::BottomRight: anchor = {1, 0}; break;
        case ads::AdPosition::Center: anchor = {0.5f, 0.5f}; break;
    }
    ui::RectTransform& rect = Rect(*object);
    if (fullWidth)
        rect.Anchors({0, anchor.y}, {1, anchor.y}).Pivot(anchor).At({0, 0}).Size({0, size.y});
    else
        rect.Anchors(anchor, anchor).Pivot(anchor).At({0, 0}).Size(size);
    if (auto* label = object->GetComponentInChildren<ui::Text>(true))
        label->text = fullWidth ? "Test ad: adaptive banner" : "Test ad 320x50";
    object->SetActive(true);
}

void OverlayAdPresenter::HideBanner(int id) {
    // Each banner ad gets a new id, so a hidden one is taken down rather than kept for later.
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    if (Object* o = it->second.Get()) o->GetEngine().Destroy(*o);
    banners_.erase(it);
}

Object* OverlayAdPresenter::BannerObject(int id) const {
    auto it = banners_.find(id);
    return it == banners_.end() ? nullptr : it->second.Get();
}

void OverlayAdPresenter::ShowConsentForm() {
    EnsureLayers();
    if (Object* o = consentForm_.Get()) o->SetActive(true);
    UpdateKeyBlock();
}

void OverlayAdPresenter::HideConsentForm() {
    if (Object* o = consentForm_.Get()) o->SetActive(false);
    UpdateKeyBlock();
}

}  // namespace pm::game
