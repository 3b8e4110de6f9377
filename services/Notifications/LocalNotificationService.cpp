#include "services/Notifications/LocalNotificationService.h"

#include <atomic>

#include <fmt/format.h>

namespace services {
namespace {
std::atomic<ILocalNotificationService*> g_current{nullptr};

// Built on first use and kept until the process ends, so its schedule outlasts a temporary
// SetCurrent.
LocalNotificationService& StandIn() {
    static LocalNotificationService standIn;
    return standIn;
}

std::string Text(const engine::DateTime& t) {
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}
}  // namespace

ILocalNotificationService& ILocalNotificationService::Current() {
    ILocalNotificationService* service = g_current.load();
    return service != nullptr ? *service : StandIn();
}

// Only the pointer is kept: the caller owns the service and must set nullptr before destroying it.
void ILocalNotificationService::SetCurrent(ILocalNotificationService* service) { g_current = service; }

LocalNotificationService::LocalNotificationService() : _file("notifications.jsonl") {}

void LocalNotificationService::Initialize() { _file.Append({{"call", "initialize"}}); }

// Ids are not compared, so registering one twice leaves two entries in Channels().
void LocalNotificationService::RegisterChannel(const LocalNotificationChannel& channel) {
    _channels.push_back(channel);
    _file.Append({{"call", "register_channel"}, {"id", channel.id}, {"name", channel.name}, {"importance", channel.importance}});
}

NotificationPermissionStatus LocalNotificationService::RequestPermission() {
    ++_requests;
    _file.Append({{"call", "request_permission"}});
    _status = NotificationPermissionStatus::RequestPending;
    // A new request restarts the countdown even after an earlier answer.
    _pendingPolls = PENDING_FRAMES;
    return _status;
}

NotificationPermissionStatus LocalNotificationService::PermissionStatus() const {
    // The decrement stands last so that it runs only while a request is pending and may resolve.
    // With PENDING_FRAMES at 2, the first poll leaves 1 and stays pending; the second reaches 0
    // and answers.
    if (_status == NotificationPermissionStatus::RequestPending && !_neverResolves && --_pendingPolls <= 0) {
        // The answer is read now, not at the request, so a test may still script it while the
        // request is pending.
        _status = _answer;
    }
    return _status;
}

void LocalNotificationService::SendNotification(const LocalNotification& notification) {
    _scheduled[notification.id] = notification;
    nlohmann::json record = {{"call", "send_notification"},       {"id", notification.id},
                             {"channel", notification.channelId}, {"title", notification.title},
                             {"text", notification.text},         {"fire_time", Text(notification.fireTime)}};
    if (notification.repeatIntervalDays) record["repeat_days"] = *notification.repeatIntervalDays;
    _file.Append(std::move(record));
}

void LocalNotificationService::CancelNotification(int id) {
    // An unknown id erases nothing, but the call is still logged.
    _scheduled.erase(id);
    _file.Append({{"call", "cancel_notification"}, {"id", id}});
}

void LocalNotificationService::CancelAllNotifications() {
    _scheduled.clear();
    ++_cancelAllCount;
    _file.Append({{"call", "cancel_all_notifications"}});
}

std::vector<engine::DateTime> LocalNotificationService::FireTimes(int id, int count) const {
    std::vector<engine::DateTime> times;
    const auto it = _scheduled.find(id);
    if (it == _scheduled.end()) return times;
    // Repeats keep the local wall-clock time, whatever the daylight-saving change does to UTC.
    const int64_t first = engine::UnixSecondsFromDateTime(it->second.fireTime);
    for (int i = 0; i < count; ++i) {
        // A one-time notification yields its single time, whatever the count.
        if (i > 0 && !it->second.repeatIntervalDays) break;
        // One day is 86400 seconds: with an interval of 3, the offsets are 0, 259200 and 518400.
        // Widening i first keeps the product in 64 bits.
        times.push_back(engine::DateTimeFromUnixSeconds(first + int64_t{i} * it->second.repeatIntervalDays.value_or(0) * 86400));
    }
    return times;
}

// Clears the memory only; lines already in the log file stay.
void LocalNotificationService::ResetForTests() {
    _scheduled.clear();
    _channels.clear();
    _answer = NotificationPermissionStatus::Allowed;
    _status = NotificationPermissionStatus::NotRequested;
    _pendingPolls = 0;
    _neverResolves = false;
    _requests = 0;
    _cancelAllCount = 0;
}

}  // namespace services
