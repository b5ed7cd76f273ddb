// The chooser of Browse...: the time from the click (TOpenDialog::Execute, set
// up as the configuration dialog sets it up for the Mail row) to the list's
// first paint that fills it with rows, for
//
//   files         Programs on /usr/bin, as for a row that names a program;
//   applications  the installed applications, 1,000 generated entries
//                 (GeneratedEntries.h) and no default for mailto, so that the
//                 default is looked for in every one of them.
//
// The two alternate, after a warm-up of each, in the program's own look
// (Application). Prints one line per figure, "files_ms <median>" and
// "applications_ms <median>", after a line of each run's times. Nothing is
// asserted.
//
//   quorvel-bench-chooser [RUNS]   (default 15)

#include "GeneratedEntries.h"

#include "widgets/application/Application.h"
#include "widgets/filedialog/TOpenDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileDialog>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int CatalogSize = 1000;

// Watches the paints of one list; after the first paint that shows a row at
// the list's bottom edge (and its flush), notes the time and closes the
// chooser.
class PaintedList : public QObject {
public:
    PaintedList(const char* viewName, const QElapsedTimer& clock) : viewName_(viewName), clock_(clock) {}

    [[nodiscard]] double Milliseconds() const { return static_cast<double>(elapsed_) / 1e6; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || elapsed_ >= 0)
            return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
        if (!view || view->viewport() != watched || view->objectName() != QLatin1String(viewName_))
            return false;
        if (!view->indexAt(QPoint(1, view->viewport()->height() - 2)).isValid())
            return false;
        elapsed_ = 0;  // the paint to time is this one
        QTimer::singleShot(0, this, [this, view] {
            elapsed_ = clock_.nsecsElapsed();
            if (auto* files = view->window()->findChild<QFileDialog*>())
                files->reject();
        });
        return false;
    }

private:
    const char* viewName_;
    const QElapsedTimer& clock_;
    qint64 elapsed_ = -1;
};

// One Browse...: milliseconds to the painted list.
double Browse(bool applications)
{
    TOpenDialog dialog(nullptr);
    dialog.SetFilter(QStringLiteral("Programs|*.exe;*.pif;*.com;*.bat|All Files|*.*"));
    dialog.SetOptions(TOpenDialog::ofHideReadOnly | TOpenDialog::ofFileMustExist | TOpenDialog::ofOfferTerminal);
    dialog.SetInitialDir(QStringLiteral("/usr/bin"));
    dialog.SetApplications(
        {QStringLiteral("Applications (menu entries)"), QStringLiteral("mailto"), {QStringLiteral("Email")}});
    dialog.SetFilterIndex(applications ? dialog.ApplicationsFilterIndex() : 1);
    QElapsedTimer clock;
    PaintedList painted(applications ? "applicationView" : "treeView", clock);
    qApp->installEventFilter(&painted);
    clock.start();
    static_cast<void>(dialog.Execute());
    qApp->removeEventFilter(&painted);
    return painted.Milliseconds();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const GeneratedEntries entries(CatalogSize);
    Application app(argc, argv);
    Browse(false);
    Browse(true);
    std::vector<double> files, applications;
    for (int run = 0; run < runs; ++run) {
        // Each goes first every other time.
        const bool applicationsFirst = run % 2 == 1;
        for (const bool which : {applicationsFirst, !applicationsFirst})
            (which ? applications : files).push_back(Browse(which));
    }
    for (const auto& [name, times] : {std::pair{"files", &files}, std::pair{"applications", &applications}}) {
        std::printf("%s runs:", name);
        for (const double ms : *times)
            std::printf(" %.1f", ms);
        std::printf("\n");
    }
    std::printf("files_ms %.2f\napplications_ms %.2f\n", Median(files), Median(applications));
    return 0;
}
