/*
 * Keeps notifications in a map by id, mirrors the map to a JSON file and posts the entries whose
 * time has come. The constructor loads the file; Send, Cancel and Update change the map and then
 * save it whole. Status compares the stored time with the clock, while the posted flag, set by
 * Update, stops an entry from showing twice, also across runs. An entry that came due while the
 * game was closed is posted by the next run's first Update, unless it was cancelled or sent anew
 * before that.
 */
#include "game/services/LocalNotificationService.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DesktopNotifier.h"
#include "engine/storage/RegularFile.h"
#include "game/frame/Utilities.h"

namespace Tavrin {

LocalNotificationService::LocalNotificationService(const std::filesystem::path& file) : file_(file) {
    Load();
}

void LocalNotificationService::Load() {
    if (file_.empty()) return;
    engine::RegularFile in = engine::RegularFile::Open(file_, engine::RegularFile::Mode::Read);
    const std::optional<std::string> text = in.ReadAll();
    if (!text) {
        // No file is the normal state before the first save, so it is passed over without a
        // warning.
        if (!in.missing())
            engine::Log::Warning("notifications: cannot read ", file_.string(), " (", in.error(),
                                 "); starting an empty schedule");
        return;
    }
    // With exceptions off, broken JSON gives a discarded value, which fails the is_object test
    // below just as an array would.
    const nlohmann::json stored = nlohmann::json::parse(*text, nullptr, false);
    if (!stored.is_object()) {
        engine::Log::Warning("notifications: ", file_.string(), " is not a schedule; starting an empty one");
        return;
    }
    for (const auto& [key, value] : stored.items()) {
        // Each entry has its own try, so a broken one does not cost the others. A missing title,
        // text, fireTime or channel throws from at(), and a key such as "abc" throws from stoi;
        // the map is written last, so no half-read entry gets in.
        try {
            Entry entry;
            entry.notification.title = value.at("title").get<std::string>();
            entry.notification.text = value.at("text").get<std::string>();
            entry.notification.smallIcon = value.value("smallIcon", "");
            entry.notification.largeIcon = value.value("largeIcon", "");
            entry.notification.fireTime = value.at("fireTime").get<int64_t>();
            entry.channel = value.at("channel").get<std::string>();
            entry.posted = value.value("posted", false);
            scheduled_[std::stoi(key)] = std::move(entry);
        } catch (const std::exception&) {
            engine::Log::Warning("notifications: ", file_.string(), ": entry ", key.substr(0, 20),
                                 " is broken and left out");
        }
    }
}

void LocalNotificationService::Save() const {
    if (file_.empty()) return;
    nlohmann::json stored = nlohmann::json::object();
    for (const auto& [id, entry] : scheduled_)
        stored[std::to_string(id)] = {{"title", entry.notification.title},
                                      {"text", entry.notification.text},
                                      {"smallIcon", entry.notification.smallIcon},
                                      {"largeIcon", entry.notification.largeIcon},
                                      {"fireTime", entry.notification.fireTime},
                                      {"channel", entry.channel},
                                      {"posted", entry.posted}};
    // Written beside the target so that the rename stays in one folder; if the write fails, the
    // early return leaves the last saved file in place.
    std::filesystem::path next = file_;
    next += ".new";
    {
        engine::RegularFile out = engine::RegularFile::Open(next, engine::RegularFile::Mode::Replace);
        // The replace handler puts a substitute character for invalid UTF-8; the default one would
        // throw out of Save.
        if (!out.Write(stored.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n')) {
            engine::Log::Warning("notifications: cannot write ", next.string(), " (", out.error(), ")");
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(next, file_, error);
    if (error) engine::Log::Warning("notifications: cannot replace ", file_.string(), ": ", error.message());
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
    engine::Log::Info("notifications: channel ", channel.id, " (", channel.name, ")");
}

NotificationStatus LocalNotificationService::Status(int id) {
    const auto it = scheduled_.find(id);
    if (it == scheduled_.end()) return NotificationStatus::Unknown;
    // Judged by time alone: with fireTime 1000 the entry is Scheduled at 999 and Delivered at
    // 1000, even if Update has not posted it yet.
    return it->second.notification.fireTime <= Utilities::localTime() ? NotificationStatus::Delivered
                                                                      : NotificationStatus::Scheduled;
}

void LocalNotificationService::Send(const LocalNotification& notification, int id,
                                    const std::string& channel) {
    // Overwrites an entry already under this id and clears posted, so a reused id can show again;
    // Replace relies on this.
    scheduled_[id] = Entry{notification, channel, false};
    engine::Log::Info("notifications: ", id, " on ", channel, " at ",
                      Utilities::SecondsToDate(static_cast<int>(notification.fireTime)), ": ",
                      notification.title, " ", notification.text);
    Save();
}

void LocalNotificationService::Replace(int id, const LocalNotification& notification,
                                       const std::string& channel) {
    engine::Log::Info("notifications: replacing ", id);
    Send(notification, id, channel);
}

void LocalNotificationService::Cancel(int id) {
    if (scheduled_.erase(id) == 0) return;
    engine::Log::Info("notifications: cancelled ", id);
    Save();
}

void LocalNotificationService::Update() {
    const int64_t now = Utilities::localTime();
    bool changed = false;
    for (auto& [id, entry] : scheduled_) {
        if (entry.posted || entry.notification.fireTime > now) continue;
        entry.posted = true;
        changed = true;
        ++postedCount_;
        lastPosted_ = entry.notification;
        engine::Log::Info("notifications: ", id, " is due: ", entry.notification.title, " ",
                          entry.notification.text);
        engine::DesktopNotifier::Show(entry.notification.title, entry.notification.text);
        // The callback runs inside the loop over scheduled_, so it must not cancel the id being
        // posted: erasing that entry would invalidate the loop's iterator.
        if (callback_) callback_(id, entry.notification, entry.channel);
    }
    if (changed) Save();
}

std::map<int, int64_t> LocalNotificationService::FireTimes() const {
    std::map<int, int64_t> times;
    for (const auto& [id, entry] : scheduled_) times[id] = entry.notification.fireTime;
    return times;
}

}  // namespace Tavrin
