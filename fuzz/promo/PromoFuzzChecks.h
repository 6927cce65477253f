#pragma once
// What must hold for any promotion list at all, shared by the fuzz target and the corpus replay test:
// a list is read whole or stopped at a bad record with a message, and what was read survives being
// written out and read again.
#include <algorithm>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/promo/IconAd.h"

namespace pm::fuzz {

struct ListOutcome {
    bool accepted = false;  // the list was read to its end
    std::string broken;     // empty when the result was consistent
};

inline bool SameFields(const game::IconAd& a, const game::IconAd& b) {
    return a.id == b.id && a.bundle_id == b.bundle_id && a.image_url == b.image_url && a.active == b.active &&
           a.image_link == b.image_link && a.hit_link == b.hit_link;
}

inline ListOutcome CheckIconAdList(std::string_view text) {
    const game::IconAdList list = game::ParseIconAdList(text);
    const auto closes = static_cast<std::size_t>(std::count(text.begin(), text.end(), '}'));
    if (list.complete != list.error.empty()) return {list.complete, "complete and error disagree"};
    if (list.records.size() > game::kMaxIconAds) return {list.complete, "more records than the cap"};
    if (list.records.size() > closes) return {list.complete, "more records than objects in the text"};
    if (list.complete && list.records.size() != std::min(closes, game::kMaxIconAds))
        return {true, "a complete list lost records"};
    for (const game::IconAd& ad : list.records)
        if (ad.ready || ad.myTexture) return {list.complete, "a record is ready before any download"};
    if (!list.complete) return {false, ""};

    // Written back as the server would send it, the records read the same.
    std::string again = "[";
    for (const game::IconAd& ad : list.records) {
        const nlohmann::json object = {{"id", ad.id},       {"bundle_id", ad.bundle_id},   {"image_url", ad.image_url},
                                       {"active", ad.active}, {"image_link", ad.image_link}, {"hit_link", ad.hit_link}};
        const std::string written = object.dump();
        // A "}" inside a value (sent escaped as \u007d) cannot be written back literally.
        if (std::count(written.begin(), written.end(), '}') != 1) return {true, ""};
        again += (again.size() > 1 ? "," : "") + written;
    }
    again += "]";
    const game::IconAdList reread = game::ParseIconAdList(again);
    if (!reread.complete || reread.records.size() != list.records.size()) return {true, "records do not read back"};
    for (std::size_t i = 0; i < list.records.size(); ++i)
        if (!SameFields(list.records[i], reread.records[i])) return {true, "a record reads back changed"};
    return {true, ""};
}

}  // namespace pm::fuzz
