#include "windowactivation.h"

#include <wx/toplevel.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace platform
{
namespace
{
void Present(GtkWidget* widget)
{
    GdkWindow* shown = gtk_widget_get_window(widget);
    // The server's time now: later than any event the person made so far.
    gtk_window_present_with_time(GTK_WINDOW(widget), shown && GDK_IS_X11_WINDOW(shown)
                                                         ? gdk_x11_get_server_time(shown)
                                                         : GDK_CURRENT_TIME);
}

gboolean PresentOnceMapped(GtkWidget* widget, GdkEvent*, gpointer)
{
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(PresentOnceMapped), nullptr);
    Present(widget);
    return FALSE;
}
} // namespace

void ActivateTopLevel(wxTopLevelWindow& window)
{
    auto* widget = static_cast<GtkWidget*>(window.GetHandle());
    if (!widget)
        return;
    if (gtk_widget_get_mapped(widget))
    {
        Present(widget);
        return;
    }
    // Under a window manager the toolkit shows a new window only once the manager told it the size
    // of its frame, and a request for a window not yet managed goes unheard: it is made once the
    // window is on the screen.
    g_signal_connect(widget, "map-event", G_CALLBACK(PresentOnceMapped), nullptr);
}
} // namespace platform
