/*
 * Runs handlers under one shared, replaceable error report, held in a function-local static.
 */
#include "widgets/Dispatch.h"

namespace {

HandlerErrorReport& Report()
{
    static HandlerErrorReport report;
    return report;
}

}  // namespace

bool Dispatch(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        // With no report installed, the error is rethrown unchanged to Dispatch's caller.
        if (!Report())
            throw;
        Report()(error);
    }
    return false;
}

HandlerErrorReport SetHandlerErrorReport(HandlerErrorReport report)
{
    HandlerErrorReport previous = std::move(Report());
    Report() = std::move(report);
    return previous;
}
