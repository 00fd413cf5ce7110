#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zelvan::inbox {

// The one event an inbox holds: its title and its window of time, each end in UTC as
// UtcTimestamp writes it. Without an opening time it is open from the start; without a closing
// time it stays open.
struct EventSettings {
    std::string title;
    std::optional<std::string> opensAt;
    std::optional<std::string> closesAt;
};

enum class EventState { notYetOpen, open, closed };

// The state at `now` (UtcTimestamp's form): open from the opening time on, closed from the
// closing time on.
EventState StateAt(const EventSettings& event, std::string_view now);

// The state for people, with the time left: "Open until 2026-05-01 18:00 UTC (3 h 12 min
// left).", "Opens 2026-05-01 12:00 UTC (in 2 days 3 h).", "Closed since ...", "Open; no
// closing time is set."
std::string EventStateText(const EventSettings& event, std::chrono::system_clock::time_point now);

// Why an upload at `now` is refused, for the player; nothing while the event is open.
std::optional<std::string> WhyEventRefusesUploads(const EventSettings& event,
                                                  std::chrono::system_clock::time_point now);

// A stored time for people: "2026-05-01 18:00 UTC" (the seconds only when not zero).
std::string ReadableUtc(std::string_view timestamp);

// A stored time as a form's date and time field shows it: "2026-05-01T18:00".
std::string FormFieldUtc(std::string_view timestamp);

}  // namespace zelvan::inbox
