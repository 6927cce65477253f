#include "game/ads/OverlayAdPresenter.h"

#include <string>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/object/Engine.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/Art.h"

namespace pm::game {

namespace {

using glm::vec2;

constexpr ui::Color kWhite{1, 1, 1, 1};
constexpr ui::Color kDim{0.80f, 0.82f, 0.88f, 1};
constexpr ui::Color kShade{0, 0, 0, 0.78f};
constexpr ui::Color kPanel{0.11f, 0.12f, 0.17f, 1};
constexpr ui::Color kPanelBorder{1.00f, 0.62f, 0.12f, 1};
constexpr ui::Color kConsent{1.00f, 0.55f, 0.08f, 1};
constexpr ui::Color kDecline{0.36f, 0.38f, 0.45f, 1};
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

Object& Child(Object& parent, const std::string& name) {
    return parent.GetEngine().CreateObject(name, &parent.GetTransform());
}

ui::RectTransform& Rect(Object& o) {
    auto* rect = o.GetComponent<ui::RectTransform>();
    return rect ? *rect : o.AddComponent<ui::RectTransform>();
}

// An element anchored at `anchor` of its parent (0..1), its own `anchor` point `at` units from there.
Object& Element(Object& parent, const std::string& name, vec2 anchor, vec2 at, vec2 size) {
    Object& o = Child(parent, name);
    Rect(o).Anchors(anchor, anchor).Pivot(anchor).At(at).Size(size);
    return o;
}

Object& Stretched(Object& parent, const std::string& name) {
    Object& o = Child(parent, name);
    Rect(o).Stretch();
    return o;
}

ui::Image& Picture(Object& o, std::shared_ptr<const ui::Bitmap> bitmap, ui::Color colour, bool catchesTouches) {
    auto& image = o.AddComponent<ui::Image>();
    image.sprite.bitmap = std::move(bitmap);
    image.color = colour;
    image.raycastTarget = catchesTouches;
    return image;
}

}  // namespace

// The pictures the presenter draws with, and its font.
struct OverlayAdPresenter::Art {
    std::shared_ptr<ui::Font> font;
    std::shared_ptr<const ui::Bitmap> card = ui::RoundedRectBitmap(640, 320, 24);
    std::shared_ptr<const ui::Bitmap> pill = ui::RoundedRectBitmap(300, 60, 30);
    std::shared_ptr<const ui::Bitmap> button = ui::RoundedRectBitmap(300, 80, 20);
    std::shared_ptr<const ui::Bitmap> round = ui::RoundedRectBitmap(96, 96, 48);
    std::shared_ptr<const ui::Bitmap> banner = ui::RoundedRectBitmap(320, 50, 6);
    std::shared_ptr<const ui::Bitmap> cross = uikit::IconBitmap(uikit::Icon::Cross, 96);
    std::shared_ptr<const ui::Bitmap> bars = TestBars();
    std::shared_ptr<const ui::Bitmap> backdrop = ui::GradientBitmap({0.20f, 0.22f, 0.30f, 1}, {0.04f, 0.04f, 0.06f, 1});

    ui::Text& Label(Object& o, const std::string& text, float size, ui::Color colour) const {
        auto& t = o.AddComponent<ui::Text>();
        t.text = text;
        t.font = font;
        t.fontSize = size;
        t.color = colour;
        t.effect = ui::TextEffect::Shadow;
        t.effectDistance = {2, -2};
        return t;
    }
    ui::Text& Label(Object& parent, const std::string& name, const std::string& text, vec2 at, vec2 size,
                    float fontSize, ui::Color colour) const {
        Object& o = Element(parent, name, {0.5f, 0.5f}, at, size);
        return Label(o, text, fontSize, colour);
    }
};

OverlayAdPresenter::OverlayAdPresenter(ui::UiSystem& ui)
    : ui_(ui), art_(std::make_unique<Art>()) {
    art_->font = ui_.Fonts().Get(ui::kDefaultFontPath);
}

OverlayAdPresenter::~OverlayAdPresenter() {
    // The layers belong to the overlay, which outlives this presenter: take them down with it.
    for (Ref<Object>* layer : {&bannerLayer_, &fullScreen_, &consentForm_})
        if (Object* o = layer->Get()) o->GetEngine().Destroy(*o);
}

template <class Press>
void OverlayAdPresenter::OnClick(Object& control, Press press) {
    auto& button = control.AddComponent<ui::Button>();
    button.targetGraphic = control.GetComponent<ui::Graphic>();
    // The control goes with the presenter (its destructor takes the layers down): a press after that
    // does nothing.
    button.onClick.AddListener(BindToLife(Ref<Object>(&control), [this, press] {
        if (ads::AdControls* controls = Controls()) press(*controls);
    }));
}

void OverlayAdPresenter::EnsureLayers() {
    if (bannerLayer_ && fullScreen_ && consentForm_) return;
    Object& overlay = ui_.Overlay().GetObject();
    overlay.GetEngine().BuildObjects([&] {
        // Order is stacking: later siblings draw above and are hit first.
        if (!bannerLayer_) bannerLayer_ = &Stretched(overlay, "Ad banners");
        if (!fullScreen_) BuildFullScreen(overlay);
        if (!consentForm_) BuildConsentForm(overlay);
    });
}

void OverlayAdPresenter::BuildFullScreen(Object& overlay) {
    Object& root = Stretched(overlay, kFullScreenRoot);
    // The body catches every touch, and has no handler: nothing under the ad reacts.
    Picture(root, art_->backdrop, kWhite, true);

    Object& card = Element(root, std::string(ads::kAdCreativeControl), {0.5f, 0.5f}, {0, -20}, {1280, 660});
    Picture(card, art_->card, NetworkColour("Primary"), true);
    OnClick(card, [](ads::AdControls& c) { c.PressAdCreative(); });
    Object& bars = Element(card, "Test bars", {0.5f, 1}, {0, -40}, {1200, 150});
    Picture(bars, art_->bars, kWhite, false);
    caption_ = &art_->Label(card, kCaption, "", {0, 40}, {1200, 160}, 56, kWhite);
    caption_->effect = ui::TextEffect::Outline;
    caption_->effectColor = {0, 0, 0, 0.9f};
    caption_->effectDistance = {3, 3};
    details_ = &art_->Label(card, "Ad details", "", {0, -90}, {1180, 100}, 34, kDim);
    // A call to action like a real creative's; the card under it takes the press.
    Object& action = Element(card, "Action", {0.5f, 0}, {0, 50}, {420, 100});
    Picture(action, art_->button, kConsent, false);
    art_->Label(Stretched(action, "Label"), "Learn more", 44, kWhite);

    Object& countdown = Element(root, kCountdown, {0, 1}, {48, -40}, {420, 84});
    Picture(countdown, art_->pill, kCloseButton, false);
    countdownText_ = &art_->Label(Stretched(countdown, "Text"), "", 40, kWhite);
    countdown_ = &countdown;

    Object& close = Element(root, std::string(ads::kCloseAdControl), {1, 1}, {-40, -32}, {120, 120});
    Picture(close, art_->round, kCloseButton, true);
    Object& icon = Element(close, "Icon", {0.5f, 0.5f}, {0, 0}, {96, 96});
    Picture(icon, art_->cross, kWhite, false);
    OnClick(close, [](ads::AdControls& c) { c.PressCloseAd(); });
    closeButton_ = &close;
    creativeCard_ = &card;

    root.SetActive(false);
    fullScreen_ = &root;
}

void OverlayAdPresenter::BuildConsentForm(Object& overlay) {
    Object& root = Stretched(overlay, kConsentRoot);
    // A modal form: the shade takes every touch, so only its two answers can be pressed.
    Picture(root, nullptr, kShade, true);
    Object& border = Element(root, "Consent panel", {0.5f, 0.5f}, {0, 0}, {1240, 720});
    Picture(border, art_->card, kPanelBorder, false);
    Object& panel = Element(border, "Fill", {0.5f, 0.5f}, {0, 0}, {1228, 708});
    Picture(panel, art_->card, kPanel, false);
    art_->Label(panel, "Consent title", "Ads and your data", {0, 260}, {1100, 100}, 64, kPanelBorder);
    ui::Text& body = art_->Label(panel, "Consent text",
                                 "Powder & Mud is free thanks to ads. With your consent, our ad partners may use "
                                 "data from this device to choose ads that suit you. Without it you still ride for "
                                 "free and see ads that are not personalised.",
                                 {0, 40}, {1060, 300}, 40, kWhite);
    body.lineSpacing = 1.15f;
    // Both answers as large and as easy to reach: declining must be no harder than agreeing.
    const struct {
        std::string_view name;
        float x;
        ui::Color colour;
        bool consent;
    } answers[] = {{ads::kDoNotConsentControl, -280, kDecline, false}, {ads::kConsentControl, 280, kConsent, true}};
    for (const auto& a : answers) {
        Object& button = Element(panel, std::string(a.name), {0.5f, 0.5f}, {a.x, -230}, {500, 130});
        Picture(button, art_->button, a.colour, true);
        art_->Label(Stretched(button, "Label"), std::string(a.name), 48, kWhite);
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
            Object& o = Child(*layer, fmt::format("Banner {}", banner.id));
            Rect(o);
            Picture(o, art_->banner, kBanner, true);
            const int id = banner.id;
            OnClick(o, [id](ads::AdControls& c) { c.PressBanner(id); });
            Object& bars = Child(o, "Test bars");
            Rect(bars).Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).At({6, 0}).Size({56, -12});
            Picture(bars, art_->bars, kWhite, false);
            Object& label = Child(o, "Label");
            Rect(label).Stretch().At({34, 0}).Size({-80, 0});
            art_->Label(label, "", 22, kWhite);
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
