/*
 * Finds the handler for a message by walking a class's message map and then its base maps, and
 * calls it.
 */
#include "vemora/framework/message_map.h"

namespace vemora {

// Ends every chain that reaches it: the base is null and the table holds just the terminating
// entry with message 0.
const MessageMap* CCmdTarget::GetThisMessageMap() {
    static constexpr MessageMapEntry kEntries[] = {{0, 0, nullptr}};
    static constexpr MessageMap kMap{nullptr, kEntries};
    return &kMap;
}

namespace {

// The entry a map chain holds for a message, or null.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT commandId) {
    // The derived map is searched first, so its entry hides a base entry for the same message.
    for (; map != nullptr; map = map->baseMap != nullptr ? map->baseMap() : nullptr) {
        for (const MessageMapEntry* entry = map->entries; entry->message != 0; ++entry) {
            if (entry->message != message) continue;
            if (message == WM_COMMAND && entry->commandId != commandId) continue;
            return entry;
        }
    }
    return nullptr;
}

}  // namespace

bool CCmdTarget::DispatchThroughMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const MessageMapEntry* entry = FindMessageEntry(GetMessageMap(), message, LOWORD(wParam));
    if (entry == nullptr) return false;
    *result = entry->handler(this, wParam, lParam);
    return true;
}

}  // namespace vemora
