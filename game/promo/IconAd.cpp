/*
 * Handles a click on a promotion record and prepares its picture for the UI. CallIcon asks
 * StorePage for the address to open, then sends the click report; values from the list are checked
 * before use and quoted when logged. UiSprite converts the downloaded texture once and keeps the
 * result.
 */
#include "game/promo/IconAd.h"

#include <cstring>

#include <fmt/format.h>

#include "engine/net/WebRequests.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Url.h"

namespace pm::game {
namespace {

// Server-given text in a log line: quoted, escaped (no forged lines) and short.
std::string Quoted(std::string_view text) {
    // Counts bytes of the text before escaping, so the logged form can be longer than 80.
    constexpr std::size_t kMax = 80;
    if (text.size() <= kMax) return fmt::format("{:?}", text);
    return fmt::format("{:?}...", text.substr(0, kMax));
}

bool IsWebAddress(std::string_view address) {
    return address.starts_with("http://") || address.starts_with("https://");
}

}  // namespace

std::optional<std::string> IconAd::StorePage(std::string_view storeAddress, std::string& why) const {
    // Android keeps a package name to 255 characters (it names a folder on the device).
    constexpr std::size_t kMaxPackageName = 255;
    // A name of 255 characters passes this test and one of 256 is refused.
    if (bundle_id.size() > kMaxPackageName) {
        why = fmt::format("bundle_id {} is longer than {} characters", Quoted(bundle_id), kMaxPackageName);
        return std::nullopt;
    }
    if (!IsPackageName(bundle_id)) {
        why = fmt::format("bundle_id {} is not a package name", Quoted(bundle_id));
        return std::nullopt;
    }
    if (!IsWebAddress(storeAddress) || !storeAddress.ends_with('/')) {
        why = fmt::format("the store address {} must be an http:// or https:// address ending in \"/\"; fix promo.store_url",
                          Quoted(storeAddress));
        return std::nullopt;
    }
    return fmt::format("{}store/apps/details?id={}", storeAddress, PercentEncode(bundle_id));
}

std::shared_ptr<WebRequest> IconAd::CallIcon(const ClickServices& services) const {
    std::string why;
    if (const auto page = StorePage(services.storeAddress, why)) {
        services.application.OpenURL(*page);  // writes its own error line when it cannot
    } else {
        Log::Error(fmt::format("promo icon {}: the store page is not opened: {}", id, why));
    }
    // Reached even when the store page was refused, so a bad bundle_id does not suppress the
    // report.
    if (!IsWebAddress(hit_link)) {
        Log::Error(fmt::format("promo icon {}: the click report is not sent: hit_link {} is not an http:// or https:// "
                               "address",
                               id, Quoted(hit_link)));
        return nullptr;
    }
    return services.web.GetText(hit_link);
}

ui::Sprite IconAd::UiSprite() {
    // Nothing is cached on this path, so a later call succeeds once the picture is ready.
    if (!ready || !myTexture) return {};
    if (!uiBitmap_) {
        const int w = myTexture->Width(), h = myTexture->Height();
        auto bitmap = std::make_shared<ui::Bitmap>();
        bitmap->width = w;
        bitmap->height = h;
        bitmap->rgba.resize(myTexture->Pixels().size());
        // The texture keeps the top row first, UI bitmaps the bottom row.
        const std::size_t row = static_cast<std::size_t>(w) * 4;
        // Copies whole rows in reverse order: with h = 3, row 0 goes to row 2, row 1 stays and row
        // 2 goes to row 0.
        for (int y = 0; y < h; ++y)
            std::memcpy(bitmap->rgba.data() + static_cast<std::size_t>(h - 1 - y) * row,
                        myTexture->Pixels().data() + static_cast<std::size_t>(y) * row, row);
        uiBitmap_ = std::move(bitmap);
    }
    // The bitmap is shared, not copied, and is not rebuilt if myTexture is replaced later.
    return ui::Sprite{uiBitmap_, ui::Rect{{0, 0}, {1, 1}}};
}

}  // namespace pm::game
