/*
 * Gives a behaviour page its own Personalization over the live settings and ties one of its parts,
 * picked by OwnPart, to the provider's read and apply helpers for that part. partEntry() turns the
 * enum into three function pointers, which BehaviourFramePrivate keeps so that ownPart(),
 * readHelper() and the apply helper all reach the same part. load() reads every part and takes the
 * own part's values; save() takes the session lock and calls saveHeld(), which reads the part
 * afresh from disk, makes the page's edits again on it, applies and syncs, then takes the new
 * values. Only the own part is ever compared or written.
 */
#include "behaviourframe.h"

#include <basepersonalizationsettingsprovider.h>
#include <desktopthemepart.h>
#include <effectsthemepart.h>
#include <failedwrites.h>
#include <ithemesettings.h>
#include <kconfigstorage.h>
#include <personalization.h>
#include <screensaverthemepart.h>
#include <sessionlock.h>
#include <sizesthemepart.h>
#include <takenvalues.h>
#include <taskbarthemepart.h>
#include <wmthemepart.h>

namespace {
using PartGetter = IThemePart *(*)(const Personalization *);
using ApplyHelperGetter = IApplyHelper *(IPersonalizationSettingsProvider::*)() const;
using ReadHelperGetter = IReadHelper *(IPersonalizationSettingsProvider::*)() const;

// A part of the Personalization with the provider's helpers for it.
struct PartEntry
{
    // The two helper getters are member pointers on the provider interface, called on
    // BehaviourFramePrivate::provider, so one table entry fits any provider object.
    PartGetter part;
    ReadHelperGetter readHelper;
    ApplyHelperGetter applyHelper;
};

// Turns a Personalization getter into a plain function of type PartGetter, so parts of different
// classes fit one table; it hands back the raw pointer of the shared pointer that the getter
// returns, as an IThemePart.
template<typename Part, std::shared_ptr<Part> (Personalization::*getter)() const>
IThemePart *partOf(const Personalization *personalization)
{
    return (personalization->*getter)().get();
}

// By BehaviourFrame::OwnPart.
PartEntry partEntry(BehaviourFrame::OwnPart ownPart)
{
    using Provider = IPersonalizationSettingsProvider;
    // Every enumerator but Effects has its own case; Effects breaks out to the return after the
    // switch, which also catches a value outside the enum, so some entry is always returned.
    switch (ownPart) {
    case BehaviourFrame::Taskbar:
        return {&partOf<TaskbarThemePart, &Personalization::taskbarThemePart>, &Provider::taskbarReadHelper, &Provider::taskbarApplyHelper};
    case BehaviourFrame::Desktop:
        return {&partOf<DesktopThemePart, &Personalization::desktopThemePart>, &Provider::desktopReadHelper, &Provider::desktopApplyHelper};
    case BehaviourFrame::Wm:
        return {&partOf<WmThemePart, &Personalization::wmThemePart>, &Provider::wmReadHelper, &Provider::wmApplyHelper};
    case BehaviourFrame::Sizes:
        return {&partOf<SizesThemePart, &Personalization::sizesThemePart>, &Provider::sizesReadHelper, &Provider::sizesApplyHelper};
    case BehaviourFrame::ScreenSaver:
        return {&partOf<ScreenSaverThemePart, &Personalization::screenSaverThemePart>, &Provider::screenSaverReadHelper, &Provider::screenSaverApplyHelper};
    case BehaviourFrame::Effects:
        break;
    }
    return {&partOf<EffectsThemePart, &Personalization::effectsThemePart>, &Provider::effectsReadHelper, &Provider::effectsApplyHelper};
}
} // namespace

// Holds the provider, the Personalization built over it and the entry for the own part. provider
// is declared before personalization, so it already exists when the Personalization's constructor
// gets it.
class BehaviourFramePrivate
{
public:
    // module is handed to the Personalization, which the header calls a Qt child of the module;
    // nothing here deletes it.
    BehaviourFramePrivate(QObject *module, BehaviourFrame::OwnPart ownPart)
        : provider(std::make_shared<BasePersonalizationSettingsProvider>())
        , personalization(new Personalization(provider, module))
        , own(partEntry(ownPart))
    {
    }

    // Calls the stored getter on the Personalization at each call; nothing is cached.
    IThemePart *ownPart() const
    {
        return own.part(personalization);
    }

    // The same read helper serves hasChanges() and the read made again inside saveHeld().
    IReadHelper *readHelper() const
    {
        return (provider.get()->*own.readHelper)();
    }

    std::shared_ptr<BasePersonalizationSettingsProvider> provider;
    Personalization *personalization;
    PartEntry own;
    // The own part's values as last read or saved: what differs from them
    // is the page's edit.
    TakenValues taken;
};

// d is built before the thread is marked, so the Personalization exists by then.
BehaviourFrame::BehaviourFrame(QObject *module, OwnPart ownPart)
    : d(new BehaviourFramePrivate(module, ownPart))
{
    // Made on the page's window thread.
    SessionLock::markWindowThread();
}

BehaviourFrame::~BehaviourFrame() = default;

Personalization *BehaviourFrame::personalization() const
{
    return d->personalization;
}

IThemeSettings *BehaviourFrame::settings() const
{
    return d->provider->settings();
}

template<>
std::shared_ptr<TaskbarThemePart> BehaviourFrame::part<TaskbarThemePart>() const
{
    return d->personalization->taskbarThemePart();
}

template<>
std::shared_ptr<DesktopThemePart> BehaviourFrame::part<DesktopThemePart>() const
{
    return d->personalization->desktopThemePart();
}

template<>
std::shared_ptr<WmThemePart> BehaviourFrame::part<WmThemePart>() const
{
    return d->personalization->wmThemePart();
}

template<>
std::shared_ptr<SizesThemePart> BehaviourFrame::part<SizesThemePart>() const
{
    return d->personalization->sizesThemePart();
}

template<>
std::shared_ptr<ScreenSaverThemePart> BehaviourFrame::part<ScreenSaverThemePart>() const
{
    return d->personalization->screenSaverThemePart();
}

template<>
std::shared_ptr<EffectsThemePart> BehaviourFrame::part<EffectsThemePart>() const
{
    return d->personalization->effectsThemePart();
}

void BehaviourFrame::load()
{
    d->personalization->read();
    // Only the own part's values are taken; what the page changes after this is what saveHeld()
    // makes again.
    d->taken.take(QVector<IThemePart *>{d->ownPart()});
}

bool BehaviourFrame::save()
{
    // Nothing to write returns true without waiting for the lock.
    if (!hasChanges()) {
        return true;
    }
    // While the lock waits, each message from it is passed on as the Personalization's error(); a
    // lock not taken emits lock.message() too and returns false, writing nothing.
    const SessionLock lock(SessionLock::Wait::Page, [this](const QString &message) {
        Q_EMIT d->personalization->error(message);
    });
    if (!lock.isLocked()) {
        Q_EMIT d->personalization->error(lock.message());
        return false;
    }
    return saveHeld();
}

bool BehaviourFrame::saveHeld()
{
    // The other parts may hold values that another page has saved since
    // load(); they are neither compared nor written.
    if (!hasChanges()) {
        // Checked again because a page that already holds the lock calls saveHeld() directly.
        return true;
    }
    // The part as the settings hold it now, with the page's edits made again
    // on it: a value that another program changed meanwhile is not written
    // back. The page hears nothing of the values read.
    IThemePart *part = d->ownPart();
    // A page that never loaded has nothing to make again.
    if (!d->taken.isEmpty()) {
        // redo() is given the part and a function that reads it afresh; readFilesAgain() runs
        // before the part's read so that the read takes the files as they are on disk now.
        d->taken.redo(QVector<IThemePart *>{part}, [this, part] {
            KConfigStorage::readFilesAgain();
            part->read(d->readHelper());
        });
    }
    // Made before apply() and sync() so that it sees the writes that fail during them; on a
    // failure the values are not taken, so the page still shows changes.
    const FailedWrites failed;
    part->apply((d->provider.get()->*d->own.applyHelper)());
    d->provider->settings()->sync();
    if (!failed.files().isEmpty()) {
        Q_EMIT d->personalization->error(failed.message());
        return false;
    }
    // Taking the written values makes them the base that the next save makes edits again on.
    d->taken.take(QVector<IThemePart *>{part});
    return true;
}

void BehaviourFrame::defaults()
{
    // Changes the part in memory only; nothing reaches the settings until a save.
    d->ownPart()->defaults();
}

bool BehaviourFrame::hasChanges() const
{
    // Compares the own part through its read helper; the other parts are not looked at.
    return d->ownPart()->hasChanges(d->readHelper());
}

bool BehaviourFrame::isImmutable(const QString &key) const
{
    return d->personalization->isPropertyImmutable(key);
}
