#include "meeting/icalendar.hh"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace parlovox::meeting;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto event = readIcalendar(text);
    if (!event)
        return 0;
    // Whatever we read can be written, and what we write reads again as the same event.
    const auto again = readIcalendar(writeIcalendar(*event, 0));
    if (!again || again->uid != event->uid || again->start != event->start ||
        again->attendees.size() != event->attendees.size())
        std::abort();
    return 0;
}
