#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Draw.h"

namespace pm {
class Application;
class WebRequest;
class WebRequests;
}  // namespace pm

namespace pm::game {

struct IconAdParse;

// One promoted app of the cross-promotion list. The first six fields come from the list (one JSON
// object per record, keys equal to the field names); the rest are filled once its picture arrives.
struct IconAd {
    std::int32_t id = 0;
    std::string bundle_id;
    std::string image_url;  // carried, never used
    bool active = false;
    std::string image_link;
    std::string hit_link;

    std::shared_ptr<Texture> myTexture;
    bool ready = false;
    Sprite spriteRunTime;

    // A record from one JSON object text. Absent keys, and keys holding a value of another type, leave
    // their field at its default; unknown keys are ignored. Text that is not one JSON object is an error.
    static IconAdParse CreateIconFromJSON(std::string_view jsonString);

    // What a click needs from the platform.
    struct ClickServices {
        Application& application;
        WebRequests& web;
        std::string_view storeAddress;  // "https://play.google.com/": the store path is appended
    };
    // Opens the store page of `bundle_id` and sends the click report to `hit_link`; the two are
    // independent. Either one refused writes an error line. Returns the report in flight (the caller
    // keeps it until done: dropping it cancels the transfer), or null when none was sent.
    std::shared_ptr<WebRequest> CallIcon(const ClickServices& services) const;
    // The store page that CallIcon opens, or nullopt with the reason in `why`.
    std::optional<std::string> StorePage(std::string_view storeAddress, std::string& why) const;

    // The picture for UI images (rows bottom-up), made on first use from myTexture and shared by every
    // placement that shows this record. Empty before the record is ready.
    ui::Sprite UiSprite();

private:
    std::shared_ptr<const ui::Bitmap> uiBitmap_;
};

struct IconAdParse {
    std::optional<IconAd> ad;
    std::string error;                 // why the text is not a record; empty when `ad` is set
    std::vector<std::string> ignored;  // keys whose value had the wrong type, with what was there
};

// The list as the server sends it: a JSON array of flat objects, read by splitting the text at every
// "}" (a value holding "}" or a nested object ends the reading there).
struct IconAdList {
    std::vector<IconAd> records;    // in the order of the text, up to the first piece that failed
    bool complete = false;          // every piece was a record
    std::string error;              // the piece that failed and why; empty when complete
    std::vector<std::string> notes; // fields left at their default, records dropped past the cap
};

// More records than this are not read: each one costs a picture download and its memory.
inline constexpr std::size_t kMaxIconAds = 100;

IconAdList ParseIconAdList(std::string_view body, std::size_t maxRecords = kMaxIconAds);

}  // namespace pm::game
