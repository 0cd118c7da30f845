#include "livetheme.h"

#include <failedwrites.h>
#include <takenvalues.h>

class LiveThemePrivate
{
public:
    // The values as last read or applied.
    TakenValues taken;
};

LiveTheme::LiveTheme(const std::shared_ptr<ISettingsProvider> &provider)
    : Theme(provider)
    , d(new LiveThemePrivate)
{
    d->taken.take(parts());
}

LiveTheme::~LiveTheme() = default;

void LiveTheme::read()
{
    Theme::read();
    d->taken.take(parts());
}

void LiveTheme::apply()
{
    // Values that did not reach their files are still to be saved.
    const FailedWrites failed;
    Theme::apply();
    if (failed.files().isEmpty()) {
        d->taken.take(parts());
    }
}

void LiveTheme::rebase(const std::shared_ptr<Theme> &base)
{
    d->taken.redo(parts(), [this, &base] {
        copyFrom(base);
    });
}
