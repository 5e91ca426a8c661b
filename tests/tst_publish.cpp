// Live readings: the sample formats and broker options as rules, and the program itself
// publishing to a real Mosquitto broker and streaming to standard output.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

#include "core/publish/DiscoveryConfig.h"
#include "core/publish/PublishOptions.h"
#include "core/publish/PublishSettings.h"
#include "core/publish/PublishedSample.h"
#include "core/settings/SettingsStore.h"
#include "support/MosquittoBroker.h"
#include "support/PtyReceiver.h"

Q_DECLARE_METATYPE(MosquittoBroker::Certificate)

namespace
{

const QString Mv = QStringLiteral("ch=0,fn=DCV,prefix=m,dp=100,pattern=constant,value=12.34,interval=2s");
const QString Aca = QStringLiteral("ch=3,fn=ACA,dp=10,pattern=constant,value=5,interval=2s");

QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// One sample as the CSV of the record holds it: "channel,row,text,unit".
QStringList recordSamples(const QString &csvPath)
{
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList samples;
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(1)) {
        const QStringList cells = line.split(u',');
        for (int k = 0; k < 6 && cells.size() == 20; ++k)
            if (!cells[3 * k + 3].isEmpty())
                samples << QStringLiteral("%1,%2,%3,%4,%5")
                               .arg(k + 1)
                               .arg(cells[0].toInt())
                               .arg(cells[3 * k + 2], cells[3 * k + 3], cells[3 * k + 4]);
    }
    return samples;
}

// The same of a published JSON sample, its time of day in place of the date, time and offset.
QString sampleOf(const QJsonObject &o)
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(o[u"channel"].toInt())
        .arg(o[u"row"].toInt())
        .arg(o[u"time"].toString().mid(11, 8), o[u"text"].toString(), o[u"text_unit"].toString());
}

// The (state, stamp) of each retained record state, and the files named saved.
QStringList recordMessages(const QList<MqttProbe::Message> &messages)
{
    QStringList told;
    for (const MqttProbe::Message &m : messages) {
        const QJsonObject o = QJsonDocument::fromJson(m.payload).object();
        told << (o.contains(u"saved") ? QString(u"saved " + o[u"saved"].toString())
                                      : QString(o[u"state"].toString() + u' ' + o[u"stamp"].toString()));
    }
    return told;
}

struct Run {
    int exitCode = -1;
    QByteArray out;
    QString err;
    QString csv;
};

} // namespace

class TestPublish : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_app = isolatedProgram(QDir(m_home.path()));

    // The program recording `meters` (fast) for `seconds`, the record written as CSV; `during`
    // runs while it records. `stdoutFd`: the program's standard output instead of a pipe read here.
    Run record(const QStringList &meters, int seconds, const QStringList &arguments,
               const std::function<void(QProcess &)> &during = {}, const QStringList &simulatorArguments = {},
               int stdoutFd = -1)
    {
        Run run;
        ExternalReceiver receiver;
        QStringList simulator =
            QStringList{QStringLiteral("--time-factor"), QStringLiteral("4")} + simulatorArguments;
        for (const QString &meter : meters)
            simulator << QStringLiteral("--meter") << meter;
        if (!receiver.start(simulator)) return run;
        run.csv = m_home.filePath(QStringLiteral("rec.csv"));
        QFile::remove(run.csv);
        QProcess program;
        program.setProcessEnvironment(isolatedEnvironment(QDir(m_home.path())));
        if (stdoutFd >= 0) program.setChildProcessModifier([stdoutFd] { ::dup2(stdoutFd, STDOUT_FILENO); });
        program.start(m_app, QStringList{QStringLiteral("--ports"), receiver.devicePath(),
                                         QStringLiteral("--record"), QStringLiteral("--duration"),
                                         QString::number(seconds), QStringLiteral("--output"), run.csv,
                                         QStringLiteral("--quit")} +
                                 arguments);
        if (during) during(program);
        if (!program.waitForFinished(60000)) program.kill();
        run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        run.out = program.readAllStandardOutput();
        run.err = QString::fromUtf8(program.readAllStandardError());
        return run;
    }

private Q_SLOTS:
    // The rules run anywhere; the rest runs the program against a broker.
    void init()
    {
        static const QByteArrayList rules{"sampleFormats", "addresses", "rules",
                                          "passwordMakesTheSettingsPrivate"};
        if (rules.contains(QTest::currentTestFunction())) return;
        if (m_app.isEmpty()) QSKIP("VOLTRIX_APP is not set");
        if (!MosquittoBroker::available()) QSKIP("mosquitto or openssl is not installed");
    }
    void sampleFormats_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("csv"); // from the value on
        const auto row = [](const char *name, const char *text, const char *unit, const char *function,
                            const char *csv) {
            QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(unit)
                                << QString::fromUtf8(function) << QString::fromUtf8(csv);
        };
        row("milli", "5.9", "mV", "DCV", "0.0059,V,5.9,mV,DCV,false");
        row("signed", "+05.90", "V", "DCV", "5.9,V,+05.90,V,DCV,false");
        row("kilo", "-1.234", "KΩ", "OHM", "-1234,Ω,-1.234,KΩ,OHM,false");
        row("micro", "4.70", "uF", "CAP", "0.0000047,F,4.70,uF,CAP,false");
        row("zero", "-0", "mA", "DCA", "0,A,-0,mA,DCA,false");
        row("overload", "-OL", "MΩ", "OHM", ",Ω,-OL,MΩ,OHM,true");
        row("quoted", "a\"b,\x01", "V", "DCV", ",V,\"a\"\"b,\x01\",V,DCV,false");
        row("unknown unit", "1.5", "x", "Duty", "1.5,x,1.5,x,Duty,false");
        row("no reading", "4e400", "V", "DCV", ",V,4e400,V,DCV,false");
        row("too many digits", "1234567890123456789", "V", "DCV", ",V,1234567890123456789,V,DCV,false");
    }
    void sampleFormats()
    {
        QFETCH(QString, text);
        QFETCH(QString, unit);
        QFETCH(QString, function);
        QFETCH(QString, csv);
        PublishedSample sample{
            2, "261207_120700", 12, "2026-12-07T12:07:21+01:00", {}, {}, text, unit, function, {}, 0};
        SampleFormat::setBaseValue(sample);
        const QString head = QStringLiteral("2,261207_120700,12,2026-12-07T12:07:21+01:00,");
        QCOMPARE(QString::fromUtf8(SampleFormat::csvLine(sample)), head + csv + "\r\n");
        const QString json = QString::fromUtf8(SampleFormat::json(sample));
        const QString value = csv.section(u',', 0, 0);
        QVERIFY2(json.contains(",\"value\":" + (value.isEmpty() ? "null" : value) + ",\"unit\":\"" +
                               csv.section(u',', 1, 1) + "\","),
                 qPrintable(json));
        QCOMPARE(object(json.toUtf8())[u"text"].toString(), text);
        if (QByteArray(QTest::currentDataTag()) == "milli")
            QCOMPARE(json,
                     QStringLiteral("{\"channel\":2,\"record\":\"261207_120700\",\"row\":12,\"time\":"
                                    "\"2026-12-07T12:07:21+01:00\",\"value\":0.0059,\"unit\":\"V\",\"text\":"
                                    "\"5.9\",\"text_unit\":\"mV\",\"function\":\"DCV\",\"overload\":false}"));
    }
    void addresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("parsed"); // tls user password host port, or the error
        const QString badPort = QStringLiteral("the port must be a number from 1 to 65535");
        // clang-format off
        QTest::newRow("plain") << "mqtt://broker" << "0   broker 1883";
        QTest::newRow("tls") << "MQTTS://u:p%40ss@10.0.0.2:1" << "1 u p@ss 10.0.0.2 1";
        QTest::newRow("ipv6") << "mqtt://[::1]:99/" << "0   ::1 99";
        QTest::newRow("user only") << "mqtt://u@h" << "0 u  h 1883";
        QTest::newRow("path") << "mqtt://h/x" << "the broker address does not parse: expected mqtt://[user[:password]@]host[:port] or mqtts://[user[:password]@]host[:port]";
        QTest::newRow("port 0") << "mqtt://h:0" << badPort;
        QTest::newRow("port 65536") << "mqtt://h:65536" << badPort;
        // clang-format on
    }
    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(QString, parsed);
        QString error;
        const BrokerAddress a = PublishRules::parseAddress(url, &error);
        const QString got =
            error.isEmpty()
                ? QStringLiteral("%1 %2 %3 %4 %5").arg(int(a.tls)).arg(a.user, a.password, a.host).arg(a.port)
                : error;
        QCOMPARE(got, parsed);
    }
    void rules()
    {
        QCOMPARE(PublishRules::checkPrefix(QStringLiteral("a") + QChar(0)),
                 QStringLiteral("the topic prefix must not hold +, # or a NUL character"));
        QCOMPARE(DiscoveryConfig::deviceClass(QStringLiteral("Hz")), QStringLiteral("frequency"));
        QCOMPARE(DiscoveryConfig::deviceClass(QStringLiteral("Ω")), QString());
        // Home Assistant takes only [a-zA-Z0-9_-] in an id; the prefix is kept for the topics.
        QCOMPARE(PublishRules::discoveryId(PublishRules::defaultPrefix(QStringLiteral("lab-pc.example.org"))),
                 QStringLiteral("voltrix_voltrix_lab-pc_example_org"));
        QCOMPARE(PublishRules::discoveryId(QStringLiteral("Büro 2/$x")), QStringLiteral("voltrix_B_ro_2__x"));
    }
    void passwordMakesTheSettingsPrivate()
    {
        SettingsStore store(m_home.filePath(QStringLiteral("private/regtest.ini")));
        PublishOptions options;
        options.url = QStringLiteral("mqtt://u@h");
        options.password = QStringLiteral("secret");
        options.prefix = QStringLiteral("p");
        options.qos = 1;
        QVERIFY(PublishSettings::save(store, options, nullptr));
        QCOMPARE(int(QFile::permissions(store.fileName())) & 0x0077, 0); // nothing for group and others
        const PublishOptions loaded = PublishSettings::load(SettingsStore(store.fileName()));
        QCOMPARE(loaded.password, options.password);
        QCOMPARE(loaded.qos, 1);
    }
    // Every sample of the record on its channel's topic and on standard output, in base units
    // while the meter changes range; one discovery config per channel, retained; status online
    // then offline; the recording's state.
    void publishesEveryRecordedSample()
    {
        MosquittoBroker broker;
        QVERIFY2(broker.start(), qPrintable(broker.errorString()));
        MqttProbe live;
        QVERIFY(live.subscribe(broker.port()));
        SettingsStore(m_home.filePath(QStringLiteral("config/regtest.ini")))
            .save(QStringLiteral("Channel_n4"), QStringLiteral("Pump 4"));
        const auto configsOn = [&live](int channel) {
            return live.messagesOn(DiscoveryConfig::topic(QStringLiteral("voltrix_site_one"), channel));
        };
        // Home Assistant restarted while the program runs is told the configs again.
        const Run run =
            record({Mv + QStringLiteral(",range=2"), Aca + QStringLiteral(",overload=3")}, 3,
                   {"--mqtt", broker.url(), "--mqtt-topic", "site/one", "--stream", "csv"}, [&](QProcess &) {
                       QTRY_VERIFY(!configsOn(1).isEmpty() && !configsOn(4).isEmpty());
                       QProcess::execute(QStringLiteral("mosquitto_pub"),
                                         {"-p", QString::number(broker.port()), "-t", "homeassistant/status",
                                          "-m", "online"});
                       QTRY_VERIFY(configsOn(1).size() == 2 && configsOn(4).size() == 2);
                   });
        QCOMPARE(run.exitCode, 0);
        const QStringList expected = recordSamples(run.csv);
        QVERIFY2(expected.size() >= 8, qPrintable(run.err));

        // The stream, line by line, is the record's samples in the order they came.
        QStringList lines = QString::fromUtf8(run.out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst(),
                 QStringLiteral("channel,record,row,time,value,unit,text,text_unit,function,overload"));
        QStringList streamed, published, units;
        for (const QString &line : lines) {
            const QStringList f = line.split(u',');
            QCOMPARE(f.size(), 10);
            QCOMPARE(f[8], f[0] == "1" ? QStringLiteral("DCV") : QStringLiteral("ACA"));
            streamed << QStringList{f[0], f[2], f[3].mid(11, 8), f[6], f[7]}.join(u',');
        }
        QTRY_VERIFY(live.messagesOn("site/one/status").size() == 2);
        const QString stamp = object(live.messagesOn("site/one/record").first().payload)[u"stamp"].toString();
        for (const MqttProbe::Message &m : live.messages()) {
            if (!m.topic.startsWith("site/one/ch") || m.topic.endsWith("/energy")) continue;
            const QJsonObject o = object(m.payload);
            QCOMPARE(m.topic, "site/one/ch" + QByteArray::number(o[u"channel"].toInt()));
            QCOMPARE(o[u"record"].toString(), stamp);
            QVERIFY(o[u"time"].toString().contains(
                QRegularExpression(QStringLiteral("T[\\d:]{8}[+-]\\d\\d:\\d\\d$"))));
            // Digit for digit, as a reader of the table works it out: no binary noise, whatever the range.
            const QString text = o[u"text"].toString();
            const double factor = o[u"text_unit"].toString().startsWith(u'm') ? 1e-3 : 1;
            const QString value =
                QString::fromUtf8(m.payload).section(QStringLiteral("\"value\":"), 1).section(u',', 0, 0);
            QCOMPARE(value, text.endsWith(QStringLiteral("OL"))
                                ? QStringLiteral("null")
                                : QString::number(text.toDouble() * factor, 'g', 15));
            units << o[u"text_unit"].toString() + u'>' + o[u"unit"].toString();
            published << sampleOf(o);
        }
        units.removeDuplicates();
        units.sort();
        QCOMPARE(units, QStringList({"A>A", "V>V", "mV>V"}));
        QStringList sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        std::sort(streamed.begin(), streamed.end());
        std::sort(published.begin(), published.end());
        QCOMPARE(streamed, sorted);
        QCOMPARE(published, sorted);
        QStringList status;
        for (const MqttProbe::Message &m : live.messagesOn("site/one/status"))
            status << QString::fromUtf8(m.payload);
        QCOMPARE(status, QStringList({"online", "offline"}));
        const QList<MqttProbe::Message> states = live.messagesOn("site/one/record");
        QCOMPARE(recordMessages(states), QStringList({"recording " + stamp, "stopped " + stamp}));
        QCOMPARE(object(states.last().payload)[u"rows"].toInt(), expected.last().section(u',', 1, 1).toInt());

        // One config per channel, whatever the range; what a dashboard started afterwards finds.
        MqttProbe later;
        QVERIFY(later.subscribe(broker.port()));
        QTRY_COMPARE(later.messages().size(), 6); // and the ACA channel's energy with its config
        for (const auto &[channel, name, unit, deviceClass] :
             {std::tuple{1, "Ch1", "V", ",\"device_class\":\"voltage\""},
              std::tuple{4, "Pump 4", "A", ",\"device_class\":\"current\""}}) {
            QCOMPARE(configsOn(channel).size(), 2); // the first, and again for Home Assistant
            QCOMPARE(configsOn(channel).first().payload, configsOn(channel).last().payload);
            const QList<MqttProbe::Message> configs =
                later.messagesOn(DiscoveryConfig::topic("voltrix_site_one", channel));
            QVERIFY(configs.size() == 1 && configs[0].retained);
            QCOMPARE(QString::fromUtf8(configs[0].payload),
                     QStringLiteral(
                         "{\"availability_topic\":\"site/one/status\",\"device\":{\"identifiers\":["
                         "\"voltrix_site_one\"],\"manufacturer\":\"Voltrix\",\"model\":\"Voltrix\",\"name\":"
                         "\"Voltrix %1\",\"sw_version\":\"%2\"}%3,\"expire_after\":6,\"name\":\"%4\","
                         "\"state_class\":\"measurement\",\"state_topic\":\"site/one/ch%5\",\"unique_id\":"
                         "\"voltrix_site_one_ch%5\",\"unit_of_measurement\":\"%6\",\"value_template\":"
                         "\"{{ value_json.value }}\"}")
                         .arg(QSysInfo::machineHostName(), VOLTRIX_VERSION, deviceClass, name)
                         .arg(channel)
                         .arg(unit));
        }
        QCOMPARE(later.messagesOn("site/one/status").first().payload, QByteArray("offline"));
    }
    // Three current meters and a voltage meter, the second current taking its voltage: the energy
    // table written at Stop is the one worked out by hand from the record's CSV, and the run's
    // totals reach the broker retained and growing, each with an energy config on the device.
    void energyOfEveryCurrentChannel()
    {
        MosquittoBroker broker;
        QVERIFY2(broker.start(), qPrintable(broker.errorString()));
        MqttProbe live;
        QVERIFY(live.subscribe(broker.port()));
        const QString settings = m_home.filePath(QStringLiteral("config/regtest.ini"));
        for (const auto &[key, value] : {std::pair{"Power_V", "100"},
                                         {"Power_cos", "0.9"},
                                         {"Power_Unit", "1000"},
                                         {"Energy_pair2", "4"}})
            SettingsStore(settings).save(QLatin1String(key), QLatin1String(value));
        const QString energy = m_home.filePath(QStringLiteral("e.csv"));
        const Run run = record({QStringLiteral("ch=0,fn=DCA,dp=100,value=10,interval=2s"),
                                QStringLiteral("ch=1,fn=ACA,prefix=m,dp=10,value=500,interval=2s"),
                                QStringLiteral("ch=2,fn=DCA,dp=100,min=-10,value=-5,interval=2s"),
                                QStringLiteral("ch=3,fn=ACV,dp=10,value=230,interval=2s")},
                               8, {"--energy", energy, "--mqtt", broker.url(), "--mqtt-topic", "e"});
        QFile::remove(settings);
        QCOMPARE(run.exitCode, 0);

        // By hand: |I| x V x P.F over each step of at most three 2 s intervals; the second
        // channel's V is channel 4's reading of an earlier second, at most 4 s old.
        std::array<QList<int>, 4> times;
        std::array<double, 4> level{};
        for (const QString &sample : recordSamples(run.csv)) {
            const QStringList f = sample.split(u',');
            times[std::size_t(f[0].toInt() - 1)]
                << QTime::fromString(f[2], u"hh:mm:ss").msecsSinceStartOfDay() / 1000;
            level[std::size_t(f[0].toInt() - 1)] = qAbs(f[3].toDouble()) * (f[4].startsWith(u'm') ? 1e-3 : 1);
        }
        QFile file(energy);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList rows =
            QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(rows.takeFirst(), QStringLiteral("channel,voltage,kWh,average_W,seconds,cost"));
        QCOMPARE(rows.size(), 4);
        double total = 0;
        for (int k = 0; k < 3; ++k) {
            double seconds = 0;
            for (int i = 1; i < times[k].size(); ++i) {
                const int t = times[k][i], step = t - times[k][i - 1];
                const bool voltage = k != 1 || std::any_of(times[3].begin(), times[3].end(),
                                                           [t](int v) { return v < t && t - v <= 4; });
                if (step <= 6 && voltage) seconds += step;
            }
            const double kWh = level[std::size_t(k)] * (k == 1 ? level[3] : 100) * 0.9 * seconds / 3.6e6;
            total += kWh;
            const QStringList f = rows[k].split(u',');
            QCOMPARE(f.mid(0, 2), QStringList({QStringLiteral("Ch%1").arg(k + 1), k == 1 ? "Ch4" : "100 V"}));
            QVERIFY2(qAbs(f[2].toDouble() - kWh) <= kWh * 1e-3 && kWh > 0, qPrintable(rows[k]));
            QCOMPARE(f[4].toDouble(), seconds);
            QVERIFY2(qAbs(f[5].toDouble() - kWh * 1000) <= kWh + 5e-5, qPrintable(rows[k])); // four decimals
        }
        QVERIFY2(qAbs(rows[3].section(u',', 2, 2).toDouble() - total) <= total * 1e-3, qPrintable(rows[3]));

        // Live: each channel's total grows; what a later subscriber finds is the last, retained,
        // and the config of an energy sensor on the device of the channel's readings.
        QTRY_VERIFY(live.messagesOn("e/status").size() == 2);
        MqttProbe later;
        QVERIFY(later.subscribe(broker.port()));
        for (int channel = 1; channel <= 3; ++channel) {
            const QByteArray topic = "e/ch" + QByteArray::number(channel) + "/energy";
            QList<double> totals;
            for (const MqttProbe::Message &m : live.messagesOn(topic))
                totals << m.payload.toDouble();
            QVERIFY2(totals.size() >= 2 && std::is_sorted(totals.begin(), totals.end()) &&
                         totals.first() < totals.last(),
                     topic.constData());
            QCOMPARE(QString::number(totals.last(), 'f', 6), rows[channel - 1].section(u',', 2, 2));
            QTRY_VERIFY(later.messagesOn(topic).size() == 1);
            QVERIFY(later.messagesOn(topic)[0].retained);
            QJsonObject config, reading;
            const QByteArray ch = "_ch" + QByteArray::number(channel);
            for (const MqttProbe::Message &m : later.messages()) {
                if (m.topic.endsWith(QByteArray(ch + "_energy/config"))) config = object(m.payload);
                if (m.topic.endsWith(QByteArray(ch + "/config"))) reading = object(m.payload);
            }
            QCOMPARE(
                QStringList({config[u"device_class"].toString(), config[u"state_class"].toString(),
                             config[u"unit_of_measurement"].toString(), config[u"state_topic"].toString()}),
                QStringList({"energy", "total_increasing", "kWh", QString::fromUtf8(topic)}));
            QCOMPARE(config[u"device"], reading[u"device"]);
        }
    }
    // Over TLS with a certificate made now: a function switch splits the record (saved, its
    // state stopped, the next one's recording) and sends the channel's config again with the new
    // unit; each saved message names the file written.
    void tlsAndFunctionSwitch()
    {
        MosquittoBroker broker;
        QVERIFY2(broker.start(true), qPrintable(broker.errorString()));
        MqttProbe live;
        QVERIFY(live.subscribe(broker.port()));
        const Run run = record({Aca + QStringLiteral(",switch=6,switchto=OHM")}, 5,
                               {"--mqtt", broker.tlsUrl(), "--mqtt-ca", broker.caFile(), "--mqtt-topic",
                                "tls", "--output", m_home.filePath(QStringLiteral("my-named-output.xlsx"))});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(QStringLiteral("voltrix: mqtt: connected to ") + broker.tlsUrl().mid(8)),
                 qPrintable(run.err));
        QTRY_VERIFY(live.messagesOn("tls/status").size() == 2);
        QStringList units;
        for (const MqttProbe::Message &m : live.messagesOn(DiscoveryConfig::topic("voltrix_tls", 4)))
            units << object(m.payload)[u"unit_of_measurement"].toString() + u' ' +
                         object(m.payload)[u"device_class"].toString();
        QCOMPARE(units, QStringList({"A current", "Ω "}));
        QStringList told = recordMessages(live.messagesOn("tls/record"));
        const QStringList saved = told.filter(QRegularExpression(QStringLiteral("^saved ")));
        told.removeIf([](const QString &m) { return m.startsWith(QStringLiteral("saved ")); });
        QCOMPARE(told.size(), 4);
        const QString first = told[0].section(u' ', 1), second = told[2].section(u' ', 1);
        QVERIFY(first != second);
        QCOMPARE(told, QStringList({"recording " + first, "stopped " + first, "recording " + second,
                                    "stopped " + second}));
        QCOMPARE(saved, QStringList({"saved " + first + ".xlsx", "saved my-named-output.xlsx"}));
        QVERIFY(QFile::exists(m_home.filePath(first + ".xlsx")));
        QVERIFY(live.messagesOn("tls/ch4").size() >= 4);
    }
    // The broker gone for a while: the record keeps every row, publishing resumes.
    void brokerRestartLosesNoRow()
    {
        MosquittoBroker broker;
        QVERIFY2(broker.start(), qPrintable(broker.errorString()));
        MqttProbe live;
        QVERIFY(live.subscribe(broker.port()));
        int rowsBefore = 0;
        const Run run = record(
            {Mv}, 9, {"--mqtt", broker.url(), "--mqtt-topic", "r", "--stream", "jsonl"}, [&](QProcess &) {
                QTRY_VERIFY_WITH_TIMEOUT(live.messagesOn("r/ch1").size() >= 2, 10000);
                broker.stop();
                rowsBefore = object(live.messagesOn("r/ch1").last().payload)[u"row"].toInt();
                QTest::qWait(2000);
                QVERIFY(broker.start());
            });
        QCOMPARE(run.exitCode, 0);
        const QStringList samples = recordSamples(run.csv);
        for (int row = 1; row <= samples.size(); ++row)
            QCOMPARE(samples[row - 1].section(u',', 1, 1).toInt(), row);
        QCOMPARE(QString::fromUtf8(run.out).count(u'\n'), samples.size());
        QCOMPARE(run.err.count(QStringLiteral("voltrix: mqtt: cannot reach")), 1);
        QTRY_VERIFY(!live.messagesOn("r/status").isEmpty() &&
                    live.messagesOn("r/status").last().payload == "offline");
        QVERIFY(object(live.messagesOn("r/ch1").last().payload)[u"row"].toInt() > rowsBefore + 1);
    }
    // A stream nobody reads for longer than the recording costs stream lines, never the record:
    // the samples go on to the end, the run ends, and standard error counts the lines dropped.
    void streamNeverHoldsTheRecordBack()
    {
        int ends[2];
        QVERIFY(::pipe2(ends, O_CLOEXEC) == 0);
        ::fcntl(ends[1], F_SETPIPE_SZ, 4096);
        const Run run =
            record({Mv, Aca}, 5, {"--stream", "jsonl"}, {}, {"--flood", "--rate", "1000"}, ends[1]);
        ::close(ends[0]);
        ::close(ends[1]);
        QCOMPARE(run.exitCode, 0);
        const int samples = int(recordSamples(run.csv).size());
        QVERIFY2(samples > 2000, qPrintable(QString::number(samples)));
        const QRegularExpressionMatch dropped =
            QRegularExpression(
                QStringLiteral("^voltrix: stream: the reader fell behind: (\\d+) lines dropped; it "
                               "had not caught up when the stream ended$"),
                QRegularExpression::MultilineOption)
                .match(run.err);
        QVERIFY2(dropped.hasMatch(), qPrintable(run.err));
        QVERIFY(dropped.captured(1).toInt() > samples / 2 && dropped.captured(1).toInt() < samples);
    }
    // Faults are told once with the broker's reason; the record is written all the same.
    void faultsAreTold_data()
    {
        using Certificate = MosquittoBroker::Certificate;
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("caGiven");
        QTest::addColumn<Certificate>("certificate");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("told");
        // clang-format off
        QTest::newRow("nobody listens") << "none" << "" << false << Certificate::Good << 2 << "cannot reach 127.0.0.1:\\d+: Connection refused";
        QTest::newRow("wrong password") << "mqtt" << "voltrix:wrong@" << false << Certificate::Good << 2 << "127.0.0.1:\\d+ refused the connection: Connection Refused: not authorised.";
        QTest::newRow("password from environment") << "mqtt" << "voltrix@" << false << Certificate::Good << 2 << "connected to 127.0.0.1:\\d+";
        QTest::newRow("unknown CA") << "mqtts" << "" << false << Certificate::Good << 7 << "TLS refused by 127.0.0.1:\\d+: self-signed certificate in certificate chain";
        QTest::newRow("expired") << "mqtts" << "" << true << Certificate::Expired << 7 << "TLS refused by 127.0.0.1:\\d+: certificate has expired";
        QTest::newRow("other host") << "mqtts" << "" << true << Certificate::OtherHost << 7 << "TLS refused by 127.0.0.1:\\d+: host name verification failed";
        QTest::newRow("own CA") << "mqtts" << "" << true << Certificate::Good << 2 << "connected to 127.0.0.1:\\d+";
        // clang-format on
    }
    void faultsAreTold()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, user);
        QFETCH(bool, caGiven);
        QFETCH(MosquittoBroker::Certificate, certificate);
        QFETCH(int, seconds);
        QFETCH(QString, told);
        MosquittoBroker broker;
        if (scheme != "none")
            QVERIFY2(broker.start(scheme == "mqtts", scheme == "mqtt", certificate),
                     qPrintable(broker.errorString()));
        const int port = scheme == "mqtts" ? broker.tlsPort() : scheme == "mqtt" ? broker.port() : 9;
        const QString url =
            (scheme == "mqtts" ? "mqtts://" : "mqtt://") + user + "127.0.0.1:" + QString::number(port);
        QStringList arguments{"--mqtt", url};
        if (caGiven) arguments << "--mqtt-ca" << broker.caFile();
        qputenv("VOLTRIX_MQTT_PASSWORD", "secret");
        const Run run = record({Mv}, seconds, arguments);
        qunsetenv("VOLTRIX_MQTT_PASSWORD");
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY(!recordSamples(run.csv).isEmpty());
        const QRegularExpression toldLine(QStringLiteral("^voltrix: mqtt: ") + told + u'$',
                                          QRegularExpression::MultilineOption);
        QCOMPARE(run.err.count(QRegularExpression(QStringLiteral("^voltrix: mqtt: "),
                                                  QRegularExpression::MultilineOption)),
                 1);
        QVERIFY2(toldLine.match(run.err).hasMatch(), qPrintable(run.err));
        QVERIFY(!run.err.contains(QStringLiteral("secret")));
    }
    // A program closed by SIGTERM while recording leaves its record "stopped".
    void closingLeavesTheRecordStopped()
    {
        MosquittoBroker broker;
        QVERIFY2(broker.start(), qPrintable(broker.errorString()));
        MqttProbe live;
        QVERIFY(live.subscribe(broker.port()));
        record({Mv}, 60, {"--mqtt", broker.url(), "--mqtt-topic", "term"}, [&](QProcess &program) {
            QTRY_VERIFY_WITH_TIMEOUT(!live.messagesOn("term/ch1").isEmpty(), 10000);
            program.terminate();
        });
        QTRY_VERIFY(live.messagesOn("term/status").size() == 2);
        const QStringList told = recordMessages(live.messagesOn("term/record"));
        const QString stamp = told.value(0).section(u' ', 1);
        QCOMPARE(told, QStringList({"recording " + stamp, "stopped " + stamp}));
    }
};

QTEST_GUILESS_MAIN(TestPublish)
#include "tst_publish.moc"
