/*
 * Sets KeyValueStore's commit listener so that a store commit calls browser_storage_save with 0.
 */
#include "engine/storage/web/BrowserStorage.h"

#include "engine/storage/KeyValueStore.h"

extern "C" void browser_storage_save(int now);

namespace engine {

void BrowserStorage::SaveAfterEveryCommit() {
    KeyValueStore::SetCommitListener([] { browser_storage_save(0); });
}

}  // namespace engine
