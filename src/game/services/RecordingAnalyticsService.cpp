/*
 * Records a design event twice, as a bare name and as a formatted line.
 */
#include "game/services/RecordingAnalyticsService.h"

#include <sstream>

namespace Tavrin {

void RecordingAnalyticsService::DesignEvent(const std::string& name, float value) {
    designEvents.push_back(name);
    // Stream formatting keeps whole values short: 2 gives "2", where std::to_string gives
    // "2.000000".
    std::ostringstream line;
    line << "design " << name << ' ' << value;
    calls.push_back(line.str());
}

}  // namespace Tavrin
