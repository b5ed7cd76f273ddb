#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <utility>

// The one way from a control to the program's code.
//
// Every event handler runs through Dispatch: an error that escapes it is
// handed to the report the application installs (its message box, see
// Application) and never crosses Qt's event loop; the program goes on. A
// control's click (a button's clicked, a menu command's triggered, a tab
// strip's Click) reaches its handler through Bind; a form runs its own events
// (OnCreate, OnShow, OnClose) through Dispatch.

// Runs `handler`. Returns false when an error escaped it and was reported.
bool Dispatch(const std::function<void()>& handler);

// What becomes of an error that escapes a handler. Without a report the error
// goes on to Dispatch's caller. Returns the report replaced.
using HandlerErrorReport = std::function<void(const std::exception& error)>;
HandlerErrorReport SetHandlerErrorReport(HandlerErrorReport report);

// Runs `handler` through Dispatch each time `sender` emits `signal`, for as
// long as `sender` lives.
template <class Sender, class Signal>
void Bind(Sender* sender, Signal signal, std::function<void()> handler)
{
    QObject::connect(sender, signal, sender, [handler = std::move(handler)] { Dispatch(handler); });
}

// Bind, and `undo` runs after an error that escaped `handler` has been
// reported: for a click whose effect must not stand when its handler failed.
template <class Sender, class Signal>
void Bind(Sender* sender, Signal signal, std::function<void()> handler, std::function<void()> undo)
{
    QObject::connect(sender, signal, sender,
                     [handler = std::move(handler), undo = std::move(undo)] {
                         if (!Dispatch(handler))
                             undo();
                     });
}
