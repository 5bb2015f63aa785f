/*
 * Looks up remote values in a table the test fills, adding nothing to calls.
 */
#include "game/services/RecordingAdNetwork.h"

namespace Tavrin {

bool RecordingAdNetwork::RemoteBool(const std::string& name, bool defaultValue) {
    const auto it = remoteValues.find(name);
    return it == remoteValues.end() ? defaultValue : it->second;
}

}  // namespace Tavrin
