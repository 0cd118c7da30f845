// The effects page, loaded as a settings host loads it: the effects part,
// the window manager's values and Qt's interface effects.

#include <moduletestsupport.h>

#include <personalization.h>
#include <sizesthemepart.h>
#include <themedefaults.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

namespace {
// The plugin id by which ModuleTest creates the module and checks its metadata.
const QString id = QStringLiteral("kcm_pexo_effects");
// Group Qt, key GUIEffects, in Qt's own settings file.
const QString guiEffects = QStringLiteral("Qt/GUIEffects");

QString qtSettingsPath()
{
    // initTestCase() checks that QSettings("Trolltech") resolves to this same file under the test
    // home.
    return QDir::homePath() + QStringLiteral("/.config/Trolltech.conf");
}

QStringList storedGuiEffects()
{
    // A fresh QSettings at each call, so what the module wrote is seen.
    return QSettings(qtSettingsPath(), QSettings::IniFormat).value(guiEffects).toStringList();
}

void setStoredGuiEffects(const QStringList &list)
{
    QSettings settings(qtSettingsPath(), QSettings::IniFormat);
    // QSettings writes out when destroyed at the end of the function, so the file holds the list
    // once this returns.
    settings.setValue(guiEffects, list);
}

std::unique_ptr<QObject> loaded()
{
    // Made without load; a null module skips the load so that the caller's QVERIFY reports it.
    auto module = ModuleTest::create(id);
    if (module) {
        QMetaObject::invokeMethod(module.get(), "load");
    }
    return module;
}

QString compositorFile()
{
    return QDir::homePath() + QStringLiteral("/.config/picom.conf");
}
} // namespace

class EffectsModuleTest : public QObject
{
    Q_OBJECT

public Q_SLOTS:
    // Another session's write of the interface effects.
    void writeOtherGuiEffects()
    {
        // Connected in savedBesideAnotherWriter() to the page's startMenuMapSpeedChanged(), which
        // the page emits while its save reads the settings again, so this write lands between that
        // read and the page's own write.
        setStoredGuiEffects({QStringLiteral("general"), QStringLiteral("fademenu")});
    }

    void writeAnotherGuiEffect()
    {
        // Differs from writeOtherGuiEffects() only in the menu effect, so the test can tell which
        // list survived.
        setStoredGuiEffects({QStringLiteral("general"), QStringLiteral("animatemenu")});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Without this the helpers above would read a different file from the one the module
        // writes.
        QCOMPARE(QSettings(QStringLiteral("Trolltech")).fileName(), qtSettingsPath());
        // The compositor's file is read once per process, when first needed.
        QVERIFY(PexoTest::writeFile(compositorFile(),
                                    "shadow = false;\nfading = true;\nvsync = true;\ncorner-radius = 0;\n"
                                    "enable-transparency = true;\nanimations = false;\n"));
    }

    void init()
    {
        // Every test starts from fresh settings files and no Qt settings file.
        BehaviourTest::resetFiles();
        QFile::remove(qtSettingsPath());
        // compositeEnabled() sets this variable; unsetting it keeps it from reaching later tests.
        qunsetenv("PEXO_NO_REAL_COMPOSITE");
    }

    void metaData()
    {
        // The English and Russian name and description, the icon and a last value, as the module's
        // metadata must give them.
        ModuleTest::verifyMetaData(id,
                                   {QStringLiteral("Effects"),
                                    QStringLiteral("Эффекты"),
                                    QStringLiteral("Desktop effect settings"),
                                    QStringLiteral("Настройки эффектов рабочего стола"),
                                    QStringLiteral("preferences-system-effects"),
                                    QStringLiteral("70")});
    }

    void properties()
    {
        const auto module = ModuleTest::create(id);
        QVERIFY(module);
        const QStringList names{
            QStringLiteral("preview"),
            QStringLiteral("effectsEnabled"),
            QStringLiteral("compositeEnabled"),
            QStringLiteral("transparencyEnabled"),
            QStringLiteral("shadowEnabled"),
            QStringLiteral("shadowsForActiveEnabled"),
            QStringLiteral("roundedCornersEnabled"),
            QStringLiteral("verticalSyncronizationEnabled"),
            QStringLiteral("windowAnimationsEnabled"),
            QStringLiteral("windowFadingEnabled"),
            QStringLiteral("startMenuMapSpeed"),
            QStringLiteral("arrangeWindowSpeed"),
            QStringLiteral("gradWindowMapSpeed"),
            QStringLiteral("windowMapStyle"),
            QStringLiteral("menuShowDelay"),
            QStringLiteral("menuHideDelay"),
            QStringLiteral("gradMenuMapSpeed"),
            QStringLiteral("gradTaskbarMotionSpeed"),
            QStringLiteral("taskbarShowDelay"),
            QStringLiteral("taskbarHideDelay"),
            QStringLiteral("uiEffectsEnabled"),
            QStringLiteral("menuEffect"),
            QStringLiteral("comboEffect"),
            QStringLiteral("tooltipEffect"),
            QStringLiteral("toolBoxEffect"),
        };
        // The list is compared in order, so a new property has to be added here in its place.
        QCOMPARE(ModuleTest::propertyNames(module.get()), names);
        ModuleTest::verifyProperties(module.get());
    }

    // The part's values live in the settings and in the compositor's file.
    void effectsPart()
    {
        // The three entries here read as preview, effects and both shadow switches off; fading on
        // and rounded corners off come from the compositor file written in initTestCase().
        BehaviourTest::resetFiles("ThumbSize=0\nUseComposite=false\nFocusShadow=-1\n");
        const auto module = loaded();
        QVERIFY(module);
        QVERIFY(!module->property("preview").toBool() && !module->property("effectsEnabled").toBool());
        QVERIFY(!module->property("shadowsForActiveEnabled").toBool() && !module->property("shadowEnabled").toBool());
        QVERIFY(module->property("windowFadingEnabled").toBool() && !module->property("roundedCornersEnabled").toBool());

        module->setProperty("effectsEnabled", true);
        module->setProperty("shadowEnabled", true);
        QVERIFY(module->property("needsSave").toBool());
        QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
        QCOMPARE(BehaviourTest::liveValue(QStringLiteral("UseComposite")), QStringLiteral("true"));
        // Shadows go to the compositor's file; the live settings gain no CompositorShadowsEnabled
        // key.
        QVERIFY(PexoTest::readFile(compositorFile()).contains("shadow = true;"));
        QVERIFY(BehaviourTest::liveValue(QStringLiteral("CompositorShadowsEnabled")).isNull());
        // Shadows need no restart of compositing: one command for the switch.
        QCOMPARE(PexoTest::takeWmCommands().filter(QStringLiteral("UseComposite")),
                 QStringList{BehaviourTest::variableCommand(QStringLiteral("UseComposite"), QStringLiteral("true"))});
    }

    // A file that cannot be written: the page says so once, and the change
    // still needs saving.
    void unwritableFiles_data()
    {
        // compositor is the CompositeManager value, unwritable the path mounted read-only (empty
        // for the fifo row), file the path the error must name, property the comma-separated
        // switches that are flipped, and liveKept whether the live settings file must stay
        // unchanged.
        QTest::addColumn<QByteArray>("compositor");
        QTest::addColumn<QString>("unwritable");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<bool>("liveKept");
        const QString kompmgrrc = QDir::homePath() + QStringLiteral("/.config/pexo/kompmgrrc");
        // With these two rows a compositor file fails and the live settings are still written, so
        // liveKept is false.
        QTest::newRow("picom.conf") << QByteArray("/usr/bin/picom") << compositorFile() << compositorFile() << QByteArray("windowFadingEnabled") << false;
        QTest::newRow("kompmgrrc") << QByteArray("/usr/bin/pexo-kompmgr") << kompmgrrc << kompmgrrc << QByteArray("transparencyEnabled") << false;
        // A read-only configuration directory blocks Qt's settings file, while the live settings
        // file is expected unchanged.
        QTest::newRow("configuration directory") << QByteArray("/usr/bin/picom") << QDir::homePath() + QStringLiteral("/.config") << qtSettingsPath()
                                                 << QByteArray("uiEffectsEnabled") << true;
        // A fifo in its place is neither waited on nor replaced.
        QTest::newRow("Qt settings fifo") << QByteArray("/usr/bin/picom") << QString() << qtSettingsPath() << QByteArray("uiEffectsEnabled") << true;
        // Known before the first write: the live settings are not written either.
        QTest::newRow("Qt settings read-only, with a live value")
            << QByteArray("/usr/bin/picom") << qtSettingsPath() << qtSettingsPath() << QByteArray("uiEffectsEnabled,windowFadingEnabled") << true;
        // A window-manager value with Qt's file read-only: again only the one error and an
        // unchanged live file.
        QTest::newRow("Qt settings read-only, a window manager value")
            << QByteArray("/usr/bin/picom") << qtSettingsPath() << qtSettingsPath() << QByteArray("menuShowDelay") << true;
    }

    void unwritableFiles()
    {
        QFETCH(QByteArray, compositor);
        QFETCH(QString, unwritable);
        QFETCH(QString, file);
        QFETCH(QByteArray, property);
        QFETCH(bool, liveKept);
        BehaviourTest::resetFiles("CompositeManager=" + compositor + "\n");
        // The file must exist before the bind mount, which needs a target, and before the fifo
        // takes its place.
        QVERIFY(QFile::exists(file) || PexoTest::writeFile(file, QByteArray()));
        const auto module = loaded();
        QVERIFY(module);
        QSignalSpy errors(module.get(), SIGNAL(error(QString)));
        const QByteArray live = PexoTest::readFile(ThemeDefaults::currentThemeConfigPath);
        // Each listed property is set to the opposite of its toBool() value, so the page has
        // something to save.
        for (const QByteArray &name : property.split(',')) {
            module->setProperty(name.constData(), !module->property(name.constData()).toBool());
        }
        if (unwritable.isEmpty()) {
            QVERIFY(QFile::remove(file));
            // The save must return instead of blocking on the fifo, and afterwards the path is
            // still a fifo, not a regular file.
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
            QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
            QVERIFY(QFileInfo(file).isFile() == false && QFileInfo(file).exists());
        } else {
            const QByteArray before = PexoTest::readFile(file);
            // Binding the path onto itself and remounting that bind read-only makes only that path
            // unwritable; this needs the right to mount.
            QCOMPARE(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), unwritable, unwritable}), 0);
            QCOMPARE(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), unwritable}), 0);
            QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
            // Unmounted straight after the save, before the checks; the file's bytes must match
            // those read before.
            QProcess::execute(QStringLiteral("umount"), {unwritable});
            QCOMPARE(PexoTest::readFile(file), before);
        }
        // One error only, and its text must name the file that failed.
        QCOMPARE(errors.count(), 1);
        QVERIFY2(errors.first().first().toString().contains(file), qPrintable(errors.first().first().toString()));
        QCOMPARE(PexoTest::readFile(ThemeDefaults::currentThemeConfigPath) == live, liveKept);
        // After needsSave is worked out again it must still be true: what was not written still
        // differs from the settings.
        QVERIFY(QMetaObject::invokeMethod(module.get(), "updateNeedSave"));
        QVERIFY(module->property("needsSave").toBool());
    }

    void windowManagerValues()
    {
        // The second file holds TaskbarHideDelay, which the comment below calls fixed by the
        // master file; an unparsable MenuDelayTime reads as 0 and the style name in odd case still
        // reads as 7.
        BehaviourTest::resetFiles("StartMenuMapSpeed=5\nMenuDelayTime=abc\nGradWindowMapStyle=rightToLEFT\n", "TaskbarHideDelay=900\n");
        auto module = loaded();
        QVERIFY(module);
        QCOMPARE(module->property("startMenuMapSpeed").toInt(), 5);
        QCOMPARE(module->property("menuShowDelay").toInt(), 0);
        QCOMPARE(module->property("windowMapStyle").toInt(), 7);
        QCOMPARE(module->property("taskbarShowDelay").toInt(), 500);
        QCOMPARE(module->property("taskbarHideDelay").toInt(), 900);
        QVERIFY(!module->property("needsSave").toBool());

        // Every value is written and announced, but the one the master file fixes.
        module->setProperty("taskbarHideDelay", 100);
        QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
        // Every value is sent in this order, edited or not; MenuDelayTime goes out as 0 after the
        // unparsable entry, and the style by its proper name.
        QCOMPARE(PexoTest::takeWmCommands(),
                 BehaviourTest::variableCommands({{QStringLiteral("StartMenuMapSpeed"), QStringLiteral("5")},
                                                  {QStringLiteral("ArrangeWindowSpeed"), QStringLiteral("0")},
                                                  {QStringLiteral("GradWindowMapSpeed"), QStringLiteral("0")},
                                                  {QStringLiteral("GradWindowMapStyle"), QStringLiteral("RightToLeft")},
                                                  {QStringLiteral("MenuDelayTime"), QStringLiteral("0")},
                                                  {QStringLiteral("MenuDelayTime2"), QStringLiteral("300")},
                                                  {QStringLiteral("GradMenuMapSpeed"), QStringLiteral("0")},
                                                  {QStringLiteral("GradTaskbarMotionSpeed"), QStringLiteral("0")},
                                                  {QStringLiteral("TaskbarShowDelay"), QStringLiteral("500")}}));
        QCOMPARE(BehaviourTest::liveValue(QStringLiteral("TaskbarShowDelay")), QStringLiteral("500"));
        // The fixed hide delay is neither sent nor written to the live settings.
        QVERIFY(BehaviourTest::liveValue(QStringLiteral("TaskbarHideDelay")).isNull());
        // Still true, as the edited hide delay was not written and so differs from the settings.
        QVERIFY(module->property("needsSave").toBool());

        // Each style is stored by its name and reads back.
        for (int style = 0; style < 9; ++style) {
            module->setProperty("windowMapStyle", style);
            QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
            // (style + 1) % 9 always differs from style, so only the load can bring the saved
            // value back.
            module->setProperty("windowMapStyle", (style + 1) % 9);
            QVERIFY(QMetaObject::invokeMethod(module.get(), "load"));
            QCOMPARE(module->property("windowMapStyle").toInt(), style);
        }
        QCOMPARE(BehaviourTest::liveValue(QStringLiteral("GradWindowMapStyle")), QStringLiteral("BottomToTop"));
        // The old module is dropped before the files are reset under it.
        module.reset();

        BehaviourTest::resetFiles("GradWindowMapStyle=\n");
        module = loaded();
        QCOMPARE(module->property("windowMapStyle").toInt(), 7);
    }

    // Another program changed values that the page holds since it loaded:
    // the save writes the page's own edits into them and keeps the others.
    void savedBesideAnotherWriter()
    {
        setStoredGuiEffects({QStringLiteral("general")});
        const auto module = loaded();
        QVERIFY(module);
        {
            // Another writer sets StartMenuMapSpeed to 7 after the page loaded, and the Qt list
            // gains animatemenu after that.
            KConfig other(ThemeDefaults::currentThemeConfigPath, KConfig::SimpleConfig);
            other.group(QStringLiteral("Variables")).writeEntry("StartMenuMapSpeed", 7);
            QVERIFY(other.sync());
        }
        setStoredGuiEffects({QStringLiteral("general"), QStringLiteral("animatemenu")});
        module->setProperty("arrangeWindowSpeed", 3);
        module->setProperty("tooltipEffect", 1);
        QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
        // The save keeps 7 and animatemenu from the other writers and adds the page's
        // arrangeWindowSpeed and tooltip animation; the page then shows 7 as well.
        QCOMPARE(BehaviourTest::liveValue(QStringLiteral("StartMenuMapSpeed")), QStringLiteral("7"));
        QCOMPARE(BehaviourTest::liveValue(QStringLiteral("ArrangeWindowSpeed")), QStringLiteral("3"));
        QCOMPARE(storedGuiEffects(), QStringList({QStringLiteral("general"), QStringLiteral("animatemenu"), QStringLiteral("animatetooltip")}));
        QCOMPARE(module->property("startMenuMapSpeed").toInt(), 7);

        // Another session (with a lock of its own) writes the interface
        // effects while the save runs, after the page read them again: the
        // page, which did not change them, does not write them back.
        QVERIFY(QMetaObject::invokeMethod(module.get(), "load"));
        {
            KConfig other(ThemeDefaults::currentThemeConfigPath, KConfig::SimpleConfig);
            other.group(QStringLiteral("Variables")).writeEntry("StartMenuMapSpeed", 8);
            QVERIFY(other.sync());
        }
        const QStringList others{QStringLiteral("general"), QStringLiteral("fademenu")};
        // The slot writes general and fademenu when the page announces the speed of 8, during its
        // save.
        connect(module.get(), SIGNAL(startMenuMapSpeedChanged()), this, SLOT(writeOtherGuiEffects()));
        module->setProperty("arrangeWindowSpeed", 4);
        QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
        QCOMPARE(module->property("startMenuMapSpeed").toInt(), 8);
        // The page changed no interface effect, so the other session's list stands.
        QCOMPARE(storedGuiEffects(), others);

        // Nor when the page changed another of them.
        QVERIFY(QMetaObject::invokeMethod(module.get(), "load"));
        {
            KConfig other(ThemeDefaults::currentThemeConfigPath, KConfig::SimpleConfig);
            other.group(QStringLiteral("Variables")).writeEntry("StartMenuMapSpeed", 9);
            QVERIFY(other.sync());
        }
        disconnect(module.get(), SIGNAL(startMenuMapSpeedChanged()), this, SLOT(writeOtherGuiEffects()));
        connect(module.get(), SIGNAL(startMenuMapSpeedChanged()), this, SLOT(writeAnotherGuiEffect()));
        // The page's tooltip animation is added to the list the other session wrote; the page's
        // fading menus, loaded before, are not written back, and menuEffect reads 1 afterwards.
        module->setProperty("tooltipEffect", 1);
        QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
        QCOMPARE(storedGuiEffects(), QStringList({QStringLiteral("general"), QStringLiteral("animatemenu"), QStringLiteral("animatetooltip")}));
        QCOMPARE(module->property("menuEffect").toInt(), 1);
        // The page now matches what it wrote, so nothing needs saving.
        QVERIFY(!module->property("needsSave").toBool());
    }

    void interfaceEffects()
    {
        // With fademenu and animatemenu both listed, menuEffect reads 2, the fade; without
        // "general" the switch reads off while each effect still reads, and "unknown" is ignored.
        setStoredGuiEffects({QStringLiteral("fademenu"),
                             QStringLiteral("animatemenu"),
                             QStringLiteral("animatecombo"),
                             QStringLiteral("animatetooltip"),
                             QStringLiteral("animatetoolbox"),
                             QStringLiteral("unknown")});
        const auto module = loaded();
        QVERIFY(module);
        QCOMPARE(module->property("uiEffectsEnabled").toBool(), false);
        QCOMPARE(module->property("menuEffect").toInt(), 2);
        QCOMPARE(module->property("comboEffect").toInt(), 1);
        QCOMPARE(module->property("tooltipEffect").toInt(), 1);
        QCOMPARE(module->property("toolBoxEffect").toInt(), 1);

        // Combo and tool boxes cannot fade: that reads back as none.
        module->setProperty("uiEffectsEnabled", true);
        module->setProperty("menuEffect", 1);
        module->setProperty("comboEffect", 2);
        module->setProperty("tooltipEffect", 2);
        QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
        // "general" comes first, then the menu, tooltip and tool box entries; the combo box's fade
        // leaves no entry.
        const QStringList enabled{QStringLiteral("general"), QStringLiteral("animatemenu"), QStringLiteral("fadetooltip"), QStringLiteral("animatetoolbox")};
        QCOMPARE(storedGuiEffects(), enabled);
        QVERIFY(QMetaObject::invokeMethod(module.get(), "load"));
        QCOMPARE(module->property("comboEffect").toInt(), 0);
        QVERIFY(!module->property("needsSave").toBool());
        module->setProperty("toolBoxEffect", 2);
        QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
        // A fading tool box likewise drops animatetoolbox and leaves the first three entries.
        QCOMPARE(storedGuiEffects(), enabled.mid(0, 3));
        QVERIFY(QMetaObject::invokeMethod(module.get(), "load"));
        QCOMPARE(module->property("toolBoxEffect").toInt(), 0);

        module->setProperty("uiEffectsEnabled", false);
        QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
        // Switched off, the list is only "none", whatever effects the page still holds.
        QCOMPARE(storedGuiEffects(), QStringList{QStringLiteral("none")});
        // The effects still shown are gone from the file until the next load.
        QVERIFY(module->property("needsSave").toBool());
        QVERIFY(QMetaObject::invokeMethod(module.get(), "load"));
        QCOMPARE(module->property("menuEffect").toInt(), 0);
        QVERIFY(!module->property("needsSave").toBool());
    }

    // Running Qt applications re-read the file when the stamp changes, so the
    // file must be complete by then.
    void settingsStampAfterFile()
    {
        const auto module = loaded();
        QVERIFY(module);
        module->setProperty("uiEffectsEnabled", true);
        module->setProperty("menuEffect", 2);

        // Qt's settings stamp is a property of the X root window named after the display.
        const QByteArray stampName = "_QT_SETTINGS_TIMESTAMP_" + qgetenv("DISPLAY");
        const QByteArray stampBefore = PexoTest::rootWindowProperty(stampName);
        QTest::qWait(5);
        // Setting the stamp delivers the posted events right after it.
        QByteArray fileWhenStamped;
        // Queued, the lambda runs at the first event delivery inside save(), which the comment
        // above puts right after the stamp is set, so it takes the file as running applications
        // would then read it.
        QMetaObject::invokeMethod(
            this,
            [&fileWhenStamped]() {
                fileWhenStamped = PexoTest::readFile(qtSettingsPath());
            },
            Qt::QueuedConnection);
        QVERIFY(QMetaObject::invokeMethod(module.get(), "save"));
        // menuEffect 2 is written as fademenu, after "general".
        QVERIFY2(fileWhenStamped.contains("GUIEffects=general, fademenu\n"), fileWhenStamped.constData());
        const QByteArray stamp = PexoTest::rootWindowProperty(stampName);
        QVERIFY(!stamp.isEmpty() && stamp != stampBefore);
    }

    void compositeEnabled()
    {
        // With this CompositeManager, load announces compositeEnabled once and it reads false.
        BehaviourTest::resetFiles("CompositeManager=/usr/bin/xcompmgr\n");
        auto module = ModuleTest::create(id);
        QVERIFY(module);
        QSignalSpy changed(module.get(), SIGNAL(compositeEnabledChanged()));
        QVERIFY(QMetaObject::invokeMethod(module.get(), "load"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!module->property("compositeEnabled").toBool());
        module.reset();

        // A recorder installed at this compositor path, with default files, makes compositeEnabled
        // read true.
        QVERIFY(PexoTest::installCommandRecorder(QStringLiteral("/usr/bin/compton")));
        BehaviourTest::resetFiles();
        module = loaded();
        QVERIFY(module->property("compositeEnabled").toBool());
        // Setting the variable makes the property read false without a new load; init() unsets it
        // for the next test.
        qputenv("PEXO_NO_REAL_COMPOSITE", QByteArray(""));
        QVERIFY(!module->property("compositeEnabled").toBool());
        QVERIFY(PexoTest::removePath(QStringLiteral("/usr/bin/compton")));
    }

    void immutability()
    {
        // Each pair ties a property to the settings key whose master entry must make it immutable;
        // compositeEnabled is passed on its own.
        ModuleTest::verifyImmutability(id,
                                       {{QStringLiteral("preview"), QStringLiteral("ThumbSize")},
                                        {QStringLiteral("effectsEnabled"), QStringLiteral("UseComposite")},
                                        {QStringLiteral("verticalSyncronizationEnabled"), QStringLiteral("CompositorVerticalSyncronizationEnabled")},
                                        {QStringLiteral("windowFadingEnabled"), QStringLiteral("windowFadingEnabled")},
                                        {QStringLiteral("windowMapStyle"), QStringLiteral("GradWindowMapStyle")},
                                        {QStringLiteral("taskbarHideDelay"), QStringLiteral("TaskbarHideDelay")},
                                        {QStringLiteral("toolBoxEffect"), QStringLiteral("toolBoxEffect")}},
                                       QStringLiteral("compositeEnabled"));
    }

    // Defaults reset the effects part and the page's own values; nothing else
    // and nothing on disk.
    void defaults()
    {
        // TaskbarHeight belongs to the sizes part, which defaults must leave alone.
        BehaviourTest::resetFiles("ThumbSize=0\nTaskbarHeight=40\nMenuDelayTime=100\nGradWindowMapStyle=FromButton\n");
        setStoredGuiEffects({QStringLiteral("general"), QStringLiteral("fadetooltip")});
        const auto module = loaded();
        QVERIFY(module);
        // A snapshot of the whole home tree shows that defaults write no file.
        const PexoTest::TreeSnapshot home = PexoTest::snapshotTree(QDir::homePath());
        QVERIFY(QMetaObject::invokeMethod(module.get(), "defaults"));
        QCOMPARE(PexoTest::treeDifferences(home, PexoTest::snapshotTree(QDir::homePath())), QStringList());
        QVERIFY(module->property("preview").toBool());
        // MenuDelayTime 100 and the FromButton style go back to 300 and style 0.
        QCOMPARE(module->property("menuShowDelay").toInt(), 300);
        QCOMPARE(module->property("windowMapStyle").toInt(), 0);
        QVERIFY(!module->property("uiEffectsEnabled").toBool());
        QCOMPARE(module->property("tooltipEffect").toInt(), 0);
        // The sizes part keeps the 40 read from the file, as defaults reset only the effects part
        // and the page's own values.
        QCOMPARE(ModuleTest::personalization(module.get())->sizesThemePart()->taskbarSize(), 40);
        QVERIFY(module->property("needsSave").toBool());
    }

    void qmlPage()
    {
        const auto module = loaded();
        QVERIFY(module);
        QQmlEngine engine;
        engine.rootContext()->setContextProperty(QStringLiteral("kcm"), module.get());
        QQmlComponent page(&engine);
        // The page's private QML module gives the enums; RightToLeft must be 7 and UiEffect.Fade
        // sets tooltipEffect to 2.
        page.setData("import QtQml 2.15\n"
                     "import ru.ulvarlinux.kcm.effects.private 1.0\n"
                     "QtObject {\n"
                     "    property int style: WindowMapStyle.RightToLeft\n"
                     "    Component.onCompleted: kcm.tooltipEffect = UiEffect.Fade\n"
                     "}\n",
                     QUrl());
        std::unique_ptr<QObject> object(page.create());
        QVERIFY2(object, qPrintable(page.errorString()));
        QCOMPARE(object->property("style").toInt(), 7);
        QCOMPARE(module->property("tooltipEffect").toInt(), 2);

        // Both enum types can only be used for their values: making an object of either fails with
        // an error that names it.
        for (const QByteArray &type : {QByteArrayLiteral("WindowMapStyle"), QByteArrayLiteral("UiEffect")}) {
            QQmlComponent created(&engine);
            created.setData("import ru.ulvarlinux.kcm.effects.private 1.0\n" + type + " {}\n", QUrl());
            QVERIFY2(created.errorString().contains(QStringLiteral("enum class for ") + QString::fromLatin1(type)), qPrintable(created.errorString()));
        }
    }
};

QTEST_MAIN(EffectsModuleTest)

#include "effectsmoduletest.moc"
