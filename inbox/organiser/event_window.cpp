/*
 * Places a moment before, inside or after an event's window and words the outcome for people. Both
 * text functions turn the clock's time into a timestamp, let StateAt choose the case, then write
 * the stored ends through ReadableUtc and the time left through Until. StateAt compares times as
 * text, which gives the right order only while both sides have the same fixed-width form.
 */
#include "inbox/organiser/event_window.h"

#include "inbox/submission/utc_time.h"

namespace zelvan::inbox {
namespace {

std::chrono::system_clock::duration Until(std::string_view timestamp,
                                          std::chrono::system_clock::time_point now) {
    // A timestamp that does not parse counts as no time left, so the caller still gets a whole
    // sentence.
    const auto when = ParseUtcTime(timestamp);
    return when ? *when - now : std::chrono::system_clock::duration::zero();
}

}  // namespace

EventState StateAt(const EventSettings& event, std::string_view now) {
    // The closing time is tested first and so wins in a reversed window: with opening at 18:00 and
    // closing at 12:00, 15:00 is closed, not notYetOpen.
    if (event.closesAt && now >= *event.closesAt) {
        return EventState::closed;
    }
    if (event.opensAt && now < *event.opensAt) {
        return EventState::notYetOpen;
    }
    return EventState::open;
}

std::string EventStateText(const EventSettings& event, std::chrono::system_clock::time_point now) {
    switch (StateAt(event, UtcTimestamp(now))) {
        // StateAt gives notYetOpen only when opensAt is set and closed only when closesAt is set,
        // so these cases may dereference them.
        case EventState::notYetOpen:
            return "Opens " + ReadableUtc(*event.opensAt) + " (in " +
                   TimeLeftText(Until(*event.opensAt, now)) + ").";
        case EventState::closed:
            return "Closed since " + ReadableUtc(*event.closesAt) + ".";
        case EventState::open:
            break;
    }
    if (!event.closesAt) {
        return "Open; no closing time is set.";
    }
    return "Open until " + ReadableUtc(*event.closesAt) + " (" +
           TimeLeftText(Until(*event.closesAt, now)) + " left).";
}

std::optional<std::string> WhyEventRefusesUploads(const EventSettings& event,
                                                  std::chrono::system_clock::time_point now) {
    switch (StateAt(event, UtcTimestamp(now))) {
        case EventState::notYetOpen:
            return "The event is not open yet: recordings are taken from " +
                   ReadableUtc(*event.opensAt) + " (in " +
                   TimeLeftText(Until(*event.opensAt, now)) + "). Nothing was stored.";
        case EventState::closed:
            return "The event is closed: recordings were taken until " +
                   ReadableUtc(*event.closesAt) +
                   ". Nothing was stored; receipts of recordings sent in time stay valid.";
        case EventState::open:
            break;
    }
    return std::nullopt;
}

std::string ReadableUtc(std::string_view timestamp) {
    // 2026-05-01T18:00:00Z
    if (timestamp.size() != 20) {
        // Another length is handed back unchanged, as the fixed offsets below would not fit it.
        return std::string(timestamp);
    }
    std::string text(timestamp.substr(0, 10));
    text += ' ';
    text += timestamp.substr(11, 5);
    // 2026-05-01T18:00:30Z becomes "2026-05-01 18:00:30 UTC"; with :00 at the end the seconds are
    // dropped.
    if (timestamp.substr(16, 3) != ":00") {
        text += timestamp.substr(16, 3);
    }
    text += " UTC";
    return text;
}

std::string FormFieldUtc(std::string_view timestamp) {
    return std::string(timestamp.substr(0, 16));
}

}  // namespace zelvan::inbox
