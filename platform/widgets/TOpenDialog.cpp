/*
 * Runs a file-open request through a replaceable chooser. Execute packs the properties into a
 * Request, parsing the filter and taking the active window as owner. It calls the chooser
 * SetChooser last installed, then reactivates that owner and keeps the result only if it is
 * non-empty and fits MaxFileNameLength in UTF-8 bytes. The default, SystemDialog, runs a
 * non-native, read-only, application-modal Qt file dialog and keeps Qt's user settings in a
 * temporary folder while it runs.
 */
#include "TOpenDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace {

TOpenDialog::Chooser& CurrentChooser()
{
    // A function-local static, so the default chooser exists from first use whatever the static
    // initialisation order.
    static TOpenDialog::Chooser chooser = &TOpenDialog::SystemDialog;
    return chooser;
}

// Qt's file dialog keeps its history, last folder and view in Qt's own
// settings file in the user's configuration. The program writes no file but
// its settings file, so while the dialog lives Qt's user settings point into a
// scratch folder that goes with it.
class QtSettingsScratch {
public:
    QtSettingsScratch()
    {
        // If the temporary folder could not be made, the settings paths are left as they are. The
        // destructor still resets them to the user's configuration folder.
        if (scratch_.isValid())
            PointTo(scratch_.path());
    }
    ~QtSettingsScratch()
    {
        PointTo(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    QtSettingsScratch(const QtSettingsScratch&) = delete;
    QtSettingsScratch& operator=(const QtSettingsScratch&) = delete;

private:
    static void PointTo(const QString& path)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    }

    QTemporaryDir scratch_;
};

// Horizontally centred, the top at a third of the height the dialog leaves
// free on the screen, by its outer size as far as the frame is known before
// showing.
void Place(QWidget& dialog, const QWidget* owner)
{
    // Only a dialog nobody has resized is sized here. Creating its native window lets the frame
    // size below include decorations where known.
    if (!dialog.testAttribute(Qt::WA_Resized))
        dialog.adjustSize();
    dialog.winId();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = dialog.frameGeometry().size();
    // For example, a 600x400 dialog on a 1920x1080 screen goes to (660, 226). The max(0, ...)
    // keeps an oversized dialog at the screen's top-left.
    dialog.move(area.left() + std::max(0, (area.width() - size.width()) / 2),
                area.top() + std::max(0, (area.height() - size.height()) / 3));
}

}  // namespace

TOpenDialog::TOpenDialog(QObject* parent) : QObject(parent) {}

TOpenDialog::Chooser TOpenDialog::SetChooser(Chooser chooser)
{
    Chooser previous = std::move(CurrentChooser());
    // An empty chooser restores SystemDialog. The old chooser is returned so a caller can put it
    // back.
    CurrentChooser() = chooser ? std::move(chooser) : Chooser(&TOpenDialog::SystemDialog);
    return previous;
}

QList<TOpenDialog::FilterEntry> TOpenDialog::ParseFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<FilterEntry> entries;
    // Names and pattern lists alternate, so "Text|*.txt;*.log|All|*.*" yields two entries. A
    // trailing name with no patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns.append(pattern.trimmed());
        entries.append({parts.at(i), patterns});
    }
    return entries;
}

QString TOpenDialog::FolderOf(const QString& path, const QString& fallback)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return fallback;
    // A file in the root, such as "/a.txt", gives "/". A path with no slash, or whose folder
    // doesn't exist, gives the fallback.
    const QFileInfo folder(slash == 0 ? QStringLiteral("/") : path.left(slash));
    return folder.isDir() ? folder.absoluteFilePath() : fallback;
}

QString TOpenDialog::NameFilter(const FilterEntry& entry)
{
    QStringList patterns;
    for (const QString& pattern : entry.patterns)
        patterns.append(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    return QStringLiteral("%1 (%2)").arg(entry.name, patterns.join(QLatin1Char(' ')));
}

TOpenDialog::Request TOpenDialog::MakeRequest() const
{
    return {ParseFilter(filter_), filterIndex_,  fileName_, title_,
            initialDir_,          defaultExt_,   options_,  QApplication::activeWindow()};
}

bool TOpenDialog::Execute()
{
    const Request request = MakeRequest();
    const QPointer<QWidget> previous = request.owner;
    const std::optional<QString> chosen = CurrentChooser()(request);
    // The owner is reactivated even when nothing was chosen. QPointer turns it null if it was
    // destroyed during the dialog.
    if (previous)
        previous->activateWindow();
    // On any rejection fileName_ keeps its earlier value.
    if (!chosen || chosen->isEmpty() || chosen->toUtf8().size() > MaxFileNameLength)
        return false;
    fileName_ = *chosen;
    return true;
}

std::optional<QString> TOpenDialog::SystemDialog(const Request& request)
{
    const QtSettingsScratch scratch;
    QFileDialog dialog(request.owner);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly);  // no renaming or deleting from in here
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(request.options.testFlag(ofFileMustExist) ? QFileDialog::ExistingFile
                                                                 : QFileDialog::AnyFile);
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    QStringList filters;
    for (const FilterEntry& entry : request.filters)
        filters.append(NameFilter(entry));
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1. Zero or an index past the last filter falls back to the first
        // filter.
        dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.first()));
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    dialog.setWindowModality(Qt::ApplicationModal);
    Place(dialog, request.owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}
