/*
 * Runs the open-file dialog through a replaceable chooser. Execute packs the object's settings
 * into a Request with MakeRequest and hands it to the current chooser. On a confirmed choice that
 * fits MaxFileNameLength, it keeps the choice's path and terminal flag. The chooser is
 * process-wide state held in one function-local static: SystemDialog, unless SetChooser installed
 * another. SystemDialog turns a Request into OpenFileForm's Setup, converting each parsed filter
 * entry with NameFilter, and runs the form while Qt's user settings point into a scratch folder.
 */
#include "widgets/filedialog/TOpenDialog.h"

#include "widgets/filedialog/OpenFileForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// A function-local static, built on first call, so the default chooser is in place before the
// first SetChooser or Execute.
TOpenDialog::Chooser& CurrentChooser()
{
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
        // When the scratch folder could not be made, Qt's settings paths are left as they were.
        if (scratch_.isValid())
            PointTo(scratch_.path());
    }
    ~QtSettingsScratch()
    {
        // Points both formats at the generic configuration folder, whether or not the constructor
        // redirected them.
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

}  // namespace

TOpenDialog::TOpenDialog(QObject* parent) : QObject(parent) {}

TOpenDialog::Chooser TOpenDialog::SetChooser(Chooser chooser)
{
    // The current chooser is moved out before it is replaced. An empty argument installs
    // SystemDialog again, so CurrentChooser never holds an empty function.
    Chooser previous = std::move(CurrentChooser());
    CurrentChooser() = chooser ? std::move(chooser) : Chooser(&TOpenDialog::SystemDialog);
    return previous;
}

QList<TOpenDialog::FilterEntry> TOpenDialog::ParseFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<FilterEntry> entries;
    // Name and pattern text are taken in pairs, and a trailing name without patterns is dropped.
    // "Text|*.txt; *.log|All|*.*" gives Text with *.txt and *.log, then All with *.*.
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
    // "/home/u/a.txt" gives "/home/u" when that folder exists, and "/a.txt" gives "/". A bare
    // "a.txt" has no slash and gives `fallback`.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return fallback;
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

// With two filter entries the applications entry is index 3. The value comes from filter_ alone,
// whether or not an applications name is set.
int TOpenDialog::ApplicationsFilterIndex() const { return static_cast<int>(ParseFilter(filter_).size()) + 1; }

TOpenDialog::Request TOpenDialog::MakeRequest() const
{
    return {ParseFilter(filter_), applications_, filterIndex_, fileName_, title_,
            initialDir_,          defaultExt_,   options_,     QApplication::activeWindow()};
}

bool TOpenDialog::Execute()
{
    const Request request = MakeRequest();
    // A QPointer, because the window may be destroyed while the dialog runs; it then reads null
    // and nothing is reactivated.
    const QPointer<QWidget> previous = request.owner;
    const std::optional<DialogChoice> chosen = CurrentChooser()(request);
    if (previous)
        previous->activateWindow();
    // A cancel, an empty path or a path over the byte limit returns false and leaves fileName_ and
    // runInTerminal_ as they were.
    if (!chosen || chosen->path.isEmpty() ||
        static_cast<std::size_t>(chosen->path.toUtf8().size()) > maxFileNameLength_)
        return false;
    fileName_ = chosen->path;
    runInTerminal_ = chosen->inTerminal;
    return true;
}

std::optional<DialogChoice> TOpenDialog::SystemDialog(const Request& request)
{
    OpenFileForm::Setup setup;
    for (const FilterEntry& entry : request.filters)
        setup.nameFilters.append(NameFilter(entry));
    setup.applicationsFilter = request.applications.name;
    setup.scheme = request.applications.scheme;
    setup.categories = request.applications.categories;
    QStringList entries = setup.nameFilters;
    if (!setup.applicationsFilter.isEmpty())
        entries.append(setup.applicationsFilter);
    // filterIndex counts from 1 over the name filters, then the applications entry. An index out
    // of range, such as 0, selects the first entry.
    if (!entries.isEmpty())
        setup.selectedFilter = entries.value(request.filterIndex - 1, entries.first());
    setup.fileName = request.fileName;
    setup.title = request.title;
    setup.initialDir = request.initialDir;
    setup.defaultSuffix = request.defaultExt;
    setup.fileMustExist = request.options.testFlag(ofFileMustExist);
    setup.offerTerminal = request.options.testFlag(ofOfferTerminal);
    setup.owner = request.owner;

    const QtSettingsScratch scratch;  // outlives the dialog, which saves its state when it goes
    // Declared after `scratch`, so the form is destroyed first, while the settings still point
    // into the scratch folder.
    OpenFileForm form(setup);
    return form.Run();
}
