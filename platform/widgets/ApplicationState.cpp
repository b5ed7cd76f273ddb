/*
 * Keeps the main form and the ending flag in file-scope variables that the static members read and
 * set.
 */
#include "widgets/ApplicationState.h"

#include <QCoreApplication>

namespace {

TForm* mainForm = nullptr;
bool terminated = false;

}  // namespace

TForm* ApplicationState::MainForm() { return mainForm; }

void ApplicationState::SetMainForm(TForm* form) { mainForm = form; }

bool ApplicationState::Terminated() { return terminated; }

void ApplicationState::Terminate()
{
    terminated = true;
    QCoreApplication::exit(0);
}
