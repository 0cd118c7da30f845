/*
 * Sound-scheme page built on widgets: a combo box picks a sound theme, the built-in default or
 * none, and a table has one row per event, the row number being the SoundsThemePart::Sounds value.
 * User actions call setters on the sounds part of the controller's system theme, whose signals
 * come back to the onSound* slots to refresh the combo and the rows. A PexoSoundTheme, loaded
 * while a named theme is active, decides how short names resolve to files and which defaults
 * apply. Playback goes through a PlayerController keyed by each row's hidden key cell.
 */
#include "module.h"
#include "modulelog.h"
#include "playercontroller.h"
#include "ui_modulewidget.h"

#include <appearanceframe.h>
#include <localfile.h>
#include <theme.h>
#include <themeicon.h>
#include <widgetpagefactory.h>

#include <pexodesktopentry.h>
#include <pexodirs.h>
#include <pexointegration.h>
#include <pexosoundtheme.h>

#include <KLocalizedString>
#include <KPluginFactory>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTextDocument>

K_PLUGIN_FACTORY(KCModuleWidgetFactory, registerPlugin<Module>(&WidgetPage::create<Module>);)

namespace {
// True when both name the same existing file.
bool resolvesTo(const QString &path, const QString &file)
{
    // canonicalFilePath is empty for a path that does not exist, so two missing files never count
    // as the same.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(file).canonicalFilePath();
}

enum Column { EventColumn = 0, FileColumn = 1, KeyColumn = 2, ResetColumn = 3, OnOffColumn = 4, PlayColumn = 5, CommentColumn = 6 };

// Rows run from 0 through AltKb, so each Sounds enumerator up to AltKb doubles as a table row.
const int rowCount = SoundsThemePart::AltKb + 1;

// The system sound directory, read once when the plug-in is loaded.
const QString systemSoundsDir = QString::fromUtf8(GetPexoDir(PexoSystemSoundsDir).c_str());

const QStringList acceptedSuffixes{QStringLiteral("wav"), QStringLiteral("au"), QStringLiteral("ogg"), QStringLiteral("oga")};

// Both the combo data of the built-in entry and the theme name for which onSoundThemeChanged loads
// no PexoSoundTheme.
const QString defaultThemeName = QStringLiteral("Default");

// Page defaults of the events that have one, without and with a sound theme.
struct DefaultSound
{
    SoundsThemePart::Sounds sound;
    const char *file;
    const char *themeSound;
};
// Events absent from this table have no page default, so defaultSoundForParam returns an empty
// string for them.
const DefaultSound defaultSounds[] = {
    {SoundsThemePart::SystemStart, "x-pexo-wm-chimes.wav", "desktop-login"},
    {SoundsThemePart::SystemExit, "x-pexo-wm-chimes.wav", "desktop-logout"},
    {SoundsThemePart::SystemLock, "x-pexo-wm-chimes.wav", "desktop-screen-lock"},
    {SoundsThemePart::LockerBell, "x-pexo-wm-error.wav", "dialog-error"},
    {SoundsThemePart::ErrorDialog, "x-pexo-wm-error.wav", "dialog-error"},
    {SoundsThemePart::ForceTrayMessage, "x-pexo-wm-notify.wav", "window-attention-active"},
    {SoundsThemePart::OSDNotify, "x-pexo-wm-tooltip.wav", "dialog-information"},
};
} // namespace

class ModulePrivate
{
public:
    QLabel *label(int row, int column) const
    {
        return qobject_cast<QLabel *>(ui->tableWidget->cellWidget(row, column));
    }

    QString key(int row) const
    {
        const QTableWidgetItem *item = ui->tableWidget->item(row, KeyColumn);
        return item ? item->text() : QString();
    }

    QString file(int row) const
    {
        const QTableWidgetItem *item = ui->tableWidget->item(row, FileColumn);
        return item ? item->text() : QString();
    }

    QPixmap pixmap(const char *icon) const
    {
        return ThemeIcon::pixmap(QLatin1String(icon), iconSide);
    }

    std::shared_ptr<SoundsThemePart> sounds(ThemeController *controller) const
    {
        return controller->systemTheme()->soundsThemePart();
    }

    // ui and player are deleted in the Module destructor; soundTheme is deleted and cleared by
    // resetSoundTheme whenever the theme is reloaded or turned off.
    Ui_ModuleWidget *ui = nullptr;
    PlayerController *player = nullptr;
    PexoSoundTheme *soundTheme = nullptr;
    // Replaced in initTable by 22 scaled to the display; it is the side of every cell icon.
    int iconSide = 22;
    // A high integrity level keeps the page read-only for its whole life.
    bool integrityLock = false;
};

Module::Module(QWidget *parent, const QVariantList &args)
    : KCModule(parent, args)
    , ThemeDecorator()
    , d(new ModulePrivate)
{
    AppearanceFrame::markWindowThread();
    d->ui = new Ui_ModuleWidget;
    d->player = new PlayerController(this);

    d->ui->setupUi(this);
    initThemes();
    initTable();

    QComboBox *combo = d->ui->themeCombobox;
    d->ui->kmessagewidget->hide();
    d->ui->kmessagewidget->setWordWrap(true);
    // The last entry is "Do not use" until load selects the stored state.
    combo->setCurrentIndex(combo->count() - 1);
    combo->setToolTip(i18n("Select one of the sound themes or the “Do not use” option to disable the sound theme entirely."));

    // Read once here; onSoundThemeEnabledChanged consults the cached flag, so enabling a theme
    // never re-enables a locked table.
    d->integrityLock = mandatoryIntegrityControl();
    if (d->integrityLock) {
        combo->setEnabled(false);
        d->ui->tableWidget->setEnabled(false);
        d->ui->kmessagewidget->setMessageType(KMessageWidget::Error);
        d->ui->kmessagewidget->setText(i18n("Your session has high MIC level. Some decoration changes are not applicable."));
        d->ui->kmessagewidget->show();
    }

    // activated fires only on a user's choice, so the setCurrentIndex calls in the theme slots
    // don't feed back into the sounds part.
    connect(combo, QOverload<int>::of(&QComboBox::activated), this, &Module::onSoundThemeActivated);
    connect(d->ui->tableWidget, &QTableWidget::cellDoubleClicked, this, &Module::onDoubleClicked);
    connect(d->ui->tableWidget, &QTableWidget::cellClicked, this, &Module::onCellClicked);
    connect(this, &Module::error, this, [this](const QString &message) {
        d->ui->kmessagewidget->setMessageType(KMessageWidget::Error);
        // Shown as the text it is: it may name what other programs chose to be called.
        d->ui->kmessagewidget->setText(Qt::convertFromPlainText(message, Qt::WhiteSpaceNormal));
        d->ui->kmessagewidget->show();
    });
    const std::shared_ptr<Theme> live = controller->systemTheme();
    const std::shared_ptr<SoundsThemePart> sounds = live->soundsThemePart();
    connect(sounds.get(), &SoundsThemePart::soundThemeEnabledChanged, this, &Module::onSoundThemeEnabledChanged);
    connect(sounds.get(), &SoundsThemePart::soundThemeChanged, this, &Module::onSoundThemeChanged);
    connect(sounds.get(), &SoundsThemePart::soundChanged, this, &Module::onSoundChanged);
    connect(live.get(), &Theme::changed, this, &Module::updateNeedSave);
    connect(controller, &ThemeController::error, this, &Module::error);

    // Maps a player key back to its row; a key that matches no row's hidden key cell is ignored.
    const auto setPlayIcon = [this](const QString &key, const char *icon) {
        const SoundsThemePart::Sounds row = soundFromString(key);
        if (QLabel *label = row == SoundsThemePart::UndefinedSound ? nullptr : d->label(row, PlayColumn)) {
            label->setPixmap(d->pixmap(icon));
            label->setAlignment(Qt::AlignCenter);
        }
    };
    connect(d->player, &PlayerController::started, this, [setPlayIcon](const QString &key) {
        setPlayIcon(key, "media-playback-stop-symbolic");
    });
    connect(d->player, &PlayerController::finished, this, [setPlayIcon](const QString &key) {
        setPlayIcon(key, "media-playback-start-symbolic");
    });
}

Module::~Module()
{
    // Sounds still playing stop here, before the form goes, and tell nobody.
    d->player->disconnect(this);
    delete d->player;
    d->player = nullptr;
    delete d->ui;
    d->ui = nullptr;
    // The theme copy goes last; resetSoundTheme only deletes it and clears the pointer, so it does
    // not need the form.
    resetSoundTheme();
}

void Module::load()
{
    controller->currentTheme()->read();
    controller->systemTheme()->read();
    // Brings the combo and table in line with what was just read; when a theme is enabled this
    // runs onSoundThemeChanged as well.
    onSoundThemeEnabledChanged();
}

void Module::save()
{
    AppearanceFrame::save(this, controller);
}

void Module::defaults()
{
    d->sounds(controller)->defaults();
}

void Module::updateNeedSave()
{
    Q_EMIT changed(AppearanceFrame::hasChanges(controller));
}

void Module::initThemes()
{
    QComboBox *combo = d->ui->themeCombobox;
    combo->clear();
    // Themes that fail to load are left out, and each item shows the localized name when there is
    // one, keeping the internal name as data. For example, two loadable themes fill indices 0 and
    // 1, "Default" is 2, and "Do not use", with null data, is 3.
    const std::vector<std::string> names = PexoSoundTheme::getThemesNames();
    for (const std::string &name : names) {
        PexoSoundTheme theme(name, std::string());
        if (!theme.load()) {
            continue;
        }
        const QString localName = QString::fromLocal8Bit(theme.localName().c_str());
        const QString themeName = QString::fromUtf8(name.c_str());
        combo->addItem(localName.isEmpty() ? themeName : localName, themeName);
    }
    combo->addItem(i18n("Default"), defaultThemeName);
    combo->addItem(i18n("Do not use"), QVariant());
}

void Module::initTable()
{
    QTableWidget *table = d->ui->tableWidget;
    // Though hidden, the key cells still identify rows to the player through d->key.
    table->hideColumn(KeyColumn);
    table->hideColumn(OnOffColumn);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->iconSide = int(pexoDpiScaled(22.0));
    for (int row = 0; row < rowCount; ++row) {
        table->setItem(row, FileColumn, new QTableWidgetItem);
        const std::pair<int, const char *> icons[] = {
            {ResetColumn, "edit-reset-symbolic"},
            {OnOffColumn, "audio-volume-high-symbolic"},
            {PlayColumn, "media-playback-start-symbolic"},
        };
        for (const auto &icon : icons) {
            auto *label = new QLabel;
            label->setPixmap(d->pixmap(icon.second));
            label->setAlignment(Qt::AlignCenter);
            // Labels start disabled; populateFiles and onSoundChanged enable the Reset and Play
            // ones once a row has a value.
            label->setEnabled(false);
            table->setCellWidget(row, icon.first, label);
        }
        table->setItem(row, CommentColumn, new QTableWidgetItem);
    }
    table->resizeColumnToContents(EventColumn);
}

void Module::onSoundThemeEnabledChanged()
{
    // With the theme off, the loaded copy is dropped and the table is locked, whatever the
    // integrity flag says.
    if (!d->sounds(controller)->soundThemeEnabled()) {
        resetSoundTheme();
        d->ui->tableWidget->setEnabled(false);
        d->ui->themeCombobox->setCurrentIndex(d->ui->themeCombobox->count() - 1);
        return;
    }
    d->ui->tableWidget->setEnabled(!d->integrityLock);
    onSoundThemeChanged();
}

void Module::onSoundThemeChanged()
{
    const std::shared_ptr<SoundsThemePart> sounds = d->sounds(controller);
    QComboBox *combo = d->ui->themeCombobox;
    const QString theme = sounds->soundTheme();
    if (sounds->soundThemeEnabled()) {
        // A stored name missing from the combo, such as a theme that failed to load in initThemes,
        // falls back to the Default entry.
        int index = combo->findData(theme, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0) {
            index = combo->findData(defaultThemeName, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
        }
        combo->setCurrentIndex(index);
    } else {
        combo->setCurrentIndex(combo->count() - 1);
    }

    resetSoundTheme();
    // An empty or built-in name loads nothing, so path lookup and defaults then use the system
    // sound directory and plain file names. A theme that fails to load is still kept, and an error
    // is shown.
    if (!theme.isEmpty() && theme != defaultThemeName) {
        d->soundTheme = new PexoSoundTheme(theme.toStdString(), std::string());
        if (!d->soundTheme->load()) {
            Q_EMIT error(i18n("Can't load sound theme '%1'", theme));
        }
    }
    populateFiles();
    populateComments();
}

void Module::onSoundChanged(SoundsThemePart::Sounds sound, const QString &value)
{
    const QString comment = getCommentForSound(value);
    const QString key = d->key(sound);
    const QString defaultSound = defaultSoundForParam(sound);
    // Playback of the replaced sound stops first, so the Play icon never stands for a file that is
    // no longer the row's.
    if (d->player->isPlaying(key)) {
        stopSound(sound);
    }
    d->ui->tableWidget->item(sound, FileColumn)->setText(value);
    d->ui->tableWidget->item(sound, CommentColumn)->setText(comment);
    // Unlike populateFiles, an empty value here still enables Reset when the event has a default,
    // for example a cleared SystemStart row.
    d->label(sound, ResetColumn)->setEnabled(value != defaultSound);
    d->label(sound, PlayColumn)->setEnabled(!value.isEmpty());
    d->ui->tableWidget->resizeColumnToContents(FileColumn);
}

void Module::onSoundThemeActivated(int index)
{
    const QVariant data = d->ui->themeCombobox->itemData(index);
    const std::shared_ptr<SoundsThemePart> sounds = d->sounds(controller);
    // Null data marks the "Do not use" entry; otherwise the theme is enabled before its name is
    // set.
    if (data.isNull()) {
        sounds->setSoundThemeEnabled(false);
        return;
    }
    sounds->setSoundThemeEnabled(true);
    sounds->setSoundTheme(data.toString());
}

void Module::onDoubleClicked(int row, int column)
{
    // Only the event, file and comment cells open the chooser; the icon cells act on single clicks
    // instead.
    if (column == ResetColumn || column == OnOffColumn || column == PlayColumn) {
        return;
    }
    const QString current = d->file(row);
    // The dialog opens at the current file's resolved path, or in the system sound directory for
    // an empty row.
    const QString start = current.isEmpty() ? systemSoundsDir : getPathForSound(current);
    const QString chosen = QFileDialog::getOpenFileName(this, i18n("Open File"), start, i18n("Sounds (*.wav *.au *.ogg *.oga)"));
    if (chosen.isEmpty()) {
        return;
    }
    // A bare name is stored only where it resolves again: directly in the
    // system sound directory, or in the loaded theme's "stereo" directory.
    const QFileInfo info(chosen);
    const QString directory = QDir::cleanPath(info.absolutePath());
    const QString themePath = d->soundTheme ? QString::fromUtf8(d->soundTheme->path().c_str()) : QString();
    QString value = chosen;
    // For example, a file picked directly in systemSoundsDir is stored as its file name only, such
    // as bell.wav. In the theme's stereo directory, bell.oga becomes bell, but only if that name
    // resolves back to the same file. Any other place keeps the full path.
    if (directory == systemSoundsDir) {
        value = info.fileName();
    } else if (!themePath.isEmpty() && directory == themePath + QStringLiteral("/stereo") && resolvesTo(getPathForSound(info.baseName()), chosen)) {
        value = info.baseName();
    }
    d->sounds(controller)->setSound(static_cast<SoundsThemePart::Sounds>(row), value);
}

void Module::onCellClicked(int row, int column)
{
    if (column != ResetColumn && column != OnOffColumn && column != PlayColumn) {
        return;
    }
    const QLabel *label = d->label(row, column);
    // Disabled labels ignore clicks, so a row without a value can neither play nor reset; the
    // on/off column has no action here.
    if (!label || !label->isEnabled()) {
        return;
    }
    if (column == ResetColumn) {
        resetSound(row);
    } else if (column == PlayColumn) {
        if (d->player->isPlaying(d->key(row))) {
            stopSound(row);
        } else {
            playSound(row);
        }
    }
}

void Module::populateFiles()
{
    // Every row shows the stored value; its Reset label offers the page default.
    for (int row = 0; row < rowCount; ++row) {
        const QString value = d->file(row);
        const QString defaultSound = defaultSoundForParam(static_cast<SoundsThemePart::Sounds>(row));
        d->label(row, ResetColumn)->setEnabled(!value.isEmpty() && value != defaultSound);
        d->label(row, PlayColumn)->setEnabled(!value.isEmpty());
    }
}

void Module::populateComments()
{
    for (int row = 0; row < rowCount; ++row) {
        d->ui->tableWidget->item(row, CommentColumn)->setText(getCommentForSound(d->file(row)));
    }
}

QString Module::getPathForSound(const QString &sound)
{
    if (sound.isEmpty()) {
        return QString();
    }
    // Lookup order: the value itself when usable or absolute, then the system sound directory,
    // then the loaded theme, whose answer must also pass isAcceptableFormat. An absolute path is
    // returned even when it is not usable.
    if (LocalFile::isUsable(sound, LocalFile::Kind::Sound) || sound.startsWith(QLatin1Char('/'))) {
        return sound;
    }
    const QString systemPath = systemSoundsDir + QLatin1Char('/') + sound;
    if (LocalFile::isUsable(systemPath, LocalFile::Kind::Sound)) {
        return systemPath;
    }
    if (d->soundTheme) {
        const QString path = QString::fromUtf8(d->soundTheme->getSoundFilePath(sound.toLocal8Bit().toStdString(), std::string(), std::string()).c_str());
        if (isAcceptableFormat(path)) {
            return path;
        }
        qCWarning(MODULE_LOG) << "Unable to retrieve the audio file for sound" << sound << "because it is empty or in an unsupported format";
        return QString();
    }
    qCWarning(MODULE_LOG) << "Unable to retrieve the audio file for sound" << sound;
    return QString();
}

QString Module::getCommentForSound(const QString &sound)
{
    // Links followed; empty when no sound file is there.
    const QString path = QFileInfo(getPathForSound(sound)).canonicalFilePath();
    if (!LocalFile::isUsable(path, LocalFile::Kind::Sound)) {
        return QString();
    }
    const QFileInfo info(path);
    // The comment comes from a desktop entry beside the real file with the same base name:
    // /dir/bell.wav gives /dir/bell.desktop.
    const QString entryPath = info.absolutePath() + QLatin1Char('/') + info.baseName() + QStringLiteral(".desktop");
    if (!LocalFile::isUsable(entryPath, LocalFile::Kind::Settings)) {
        return QString();
    }
    return PexoDesktopEntry(entryPath).localCommentOrFallback();
}

QString Module::defaultSoundForParam(SoundsThemePart::Sounds sound)
{
    for (const DefaultSound &entry : defaultSounds) {
        if (entry.sound == sound) {
            // With a loaded theme the default is a theme sound name, such as desktop-login for
            // SystemStart; without one it is a file name, here x-pexo-wm-chimes.wav.
            return QString::fromUtf8(d->soundTheme ? entry.themeSound : entry.file);
        }
    }
    return QString();
}

bool Module::isAcceptableFormat(const QString &path)
{
    // completeSuffix takes everything after the first dot, so bell.oga passes while bell.v2.oga
    // gives v2.oga and fails.
    return LocalFile::isUsable(path, LocalFile::Kind::Sound) && acceptedSuffixes.contains(QFileInfo(path).completeSuffix());
}

SoundsThemePart::Sounds Module::soundFromString(const QString &key)
{
    // A linear search over the hidden key cells; UndefinedSound when no row carries the key.
    for (int row = 0; row < rowCount; ++row) {
        if (d->key(row) == key) {
            return static_cast<SoundsThemePart::Sounds>(row);
        }
    }
    return SoundsThemePart::UndefinedSound;
}

void Module::resetSound(int row)
{
    const auto sound = static_cast<SoundsThemePart::Sounds>(row);
    // Goes through the sounds part like a user edit, so the row refreshes from its soundChanged
    // signal.
    d->sounds(controller)->setSound(sound, defaultSoundForParam(sound));
}

void Module::resetSoundTheme()
{
    delete d->soundTheme;
    d->soundTheme = nullptr;
}

void Module::playSound(int row)
{
    // The path is resolved at play time, so it follows whichever theme is loaded at that moment.
    d->player->start(d->key(row), getPathForSound(d->file(row)));
}

void Module::stopSound(int row)
{
    d->player->stop(d->key(row));
}

#include "module.moc"
