#include "engine/platform/DesktopNotifier.h"

#include <cstdlib>

#include "engine/core/Log.h"

#ifdef GRUMBO_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace engine {

bool DesktopNotifier::Show(const std::string& title, const std::string& text) {
#ifdef GRUMBO_HAVE_LIBNOTIFY
    // Without a session bus, asking for one would start a bus daemon of its own: leave it.
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return false;
    static const bool ready = notify_init("Grumbo");
    if (!ready) return false;
    NotifyNotification* notification = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify_notification_show(notification, &error);
    if (error) {
        Log::Info("desktop notification not shown: ", error->message);
        g_error_free(error);
    }
    g_object_unref(G_OBJECT(notification));
    return shown;
#else
    (void)title;
    (void)text;
    return false;
#endif
}

}  // namespace engine
