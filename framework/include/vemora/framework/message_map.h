// Message maps: each class that handles messages keeps a constant table of
// (message, command id, handler) entries and a link to its base class's
// table. Dispatch walks from the most derived table to the root, so a class
// answers a message before its bases do and inherits every entry it does not
// replace. Handlers are plain functions that cast the target to the class
// whose map holds them, so a table needs no virtual calls and no casts of
// member-function pointers.
#pragma once

#include "vemora/framework/window_types.h"

namespace vemora {

class CCmdTarget;

using MessageHandler = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct MessageMapEntry {
    UINT message;  // 0 ends a table
    UINT commandId;  // WM_COMMAND only: the command identifier to match
    MessageHandler handler;
};

struct MessageMap {
    const MessageMap* (*baseMap)();  // null at the root
    const MessageMapEntry* entries;
};

// Anything that can receive messages and commands.
class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }

    // Finds the entry for message (and, for WM_COMMAND, the command in the
    // low word of wParam) in this object's maps and calls it. Returns false
    // when no map has an entry, leaving *result untouched.
    bool DispatchThroughMap(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    static const MessageMap* GetThisMessageMap();
};

#define DECLARE_MESSAGE_MAP()                                  \
protected:                                                     \
    static const MessageMap* GetThisMessageMap();              \
                                                               \
public:                                                        \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap() {                                 \
        using ThisClass = theClass;                                                   \
        using TheBaseClass = baseClass;                                               \
        static constexpr MessageMapEntry kEntries[] = {

#define END_MESSAGE_MAP()                                                  \
            {0, 0, nullptr}};                                              \
        static constexpr MessageMap kMap{&TheBaseClass::GetThisMessageMap, kEntries}; \
        return &kMap;                                                      \
    }

// void OnPaint()
#define ON_WM_PAINT()                                                        \
    {WM_PAINT, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {        \
         static_cast<ThisClass*>(target)->OnPaint();                         \
         return 0;                                                           \
     }},

// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON()                                                    \
    {WM_QUERYDRAGICON, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {    \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass*>(target)->OnQueryDragIcon()); \
     }},

// void memberFxn(), for the command id.
#define ON_COMMAND(id, memberFxn)                                            \
    {WM_COMMAND, (id), [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {   \
         (static_cast<ThisClass*>(target)->*(memberFxn))();                  \
         return 0;                                                           \
     }},

// LRESULT memberFxn(WPARAM, LPARAM), for any message.
#define ON_MESSAGE(message, memberFxn)                                                   \
    {(message), 0, [](CCmdTarget* target, WPARAM wParam, LPARAM lParam) -> LRESULT {     \
         return (static_cast<ThisClass*>(target)->*(memberFxn))(wParam, lParam);          \
     }},

}  // namespace vemora
