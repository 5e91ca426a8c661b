// Live readings: the sample formats and broker options as rules, and the program itself
// publishing to a real Mosquitto broker and streaming to standard output.
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/publish/DiscoveryConfig.h"
#include "core/publish/PublishOptions.h"
#include "core/publish/PublishSettings.h"
#include "core/publish/PublishedSample.h"
#include "core/settings/SettingsStore.h"
#include "support/MosquittoBroker.h"
#include "support/PtyReceiver.h"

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

// The same of a published JSON sample, its time of day in place of the date and time.
QString sampleOf(const QJsonObject &o)
{
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(o[u"channel"].toInt())
        .arg(o[u"row"].toInt())
        .arg(o[u"time"].toString().mid(11), o[u"text"].toString(), o[u"unit"].toString());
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
    // runs while it records.
    Run record(const QStringList &meters, int seconds, const QStringList &arguments,
               const std::function<void()> &during = {})
    {
        Run run;
        ExternalReceiver receiver;
        QStringList simulator{QStringLiteral("--time-factor"), QStringLiteral("4")};
        for (const QString &meter : meters)
            simulator << QStringLiteral("--meter") << meter;
        if (!receiver.start(simulator)) return run;
        run.csv = m_home.filePath(QStringLiteral("rec.csv"));
        QFile::remove(run.csv);
        QProcess program;
        program.setProcessEnvironment(isolatedEnvironment(QDir(m_home.path())));
        program.start(m_app, QStringList{QStringLiteral("--ports"), receiver.devicePath(),
                                         QStringLiteral("--record"), QStringLiteral("--duration"),
                                         QString::number(seconds), QStringLiteral("--output"), run.csv,
                                         QStringLiteral("--quit")} +
                                 arguments);
        if (during) during();
        if (!program.waitForFinished(60000)) program.kill();
        run.exitCode = program.exitCode();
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
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("csv");
        const QString head = QStringLiteral("{\"channel\":2,\"row\":12,\"time\":\"2026-12-07T12:07:21\",");
        QTest::newRow("number")
            << "5.9"
            << head + "\"value\":5.9,\"text\":\"5.9\",\"unit\":\"V\",\"function\":\"DCV\",\"overload\":false}"
            << "2,12,2026-12-07T12:07:21,5.9,5.9,V,DCV,false";
        QTest::newRow("signed")
            << "+05.90"
            << head +
                   "\"value\":5.9,\"text\":\"+05.90\",\"unit\":\"V\",\"function\":\"DCV\",\"overload\":false}"
            << "2,12,2026-12-07T12:07:21,5.9,+05.90,V,DCV,false";
        QTest::newRow("overload")
            << "-OL"
            << head + "\"value\":null,\"text\":\"-OL\",\"unit\":\"V\",\"function\":\"DCV\",\"overload\":true}"
            << "2,12,2026-12-07T12:07:21,,-OL,V,DCV,true";
        QTest::newRow("quoted") << "a\"b,\x01"
                                << head + "\"value\":null,\"text\":\"a\\\"b,\\u0001\",\"unit\":\"V\","
                                          "\"function\":\"DCV\",\"overload\":false}"
                                << "2,12,2026-12-07T12:07:21,,\"a\"\"b,\x01\",V,DCV,false";
    }
    void sampleFormats()
    {
        QFETCH(QString, text);
        QFETCH(QString, json);
        QFETCH(QString, csv);
        const PublishedSample sample{
            2, 12, QStringLiteral("2026-12-07T12:07:21"), text, QStringLiteral("V"), QStringLiteral("DCV")};
        QCOMPARE(QString::fromUtf8(SampleFormat::json(sample)), json);
        QCOMPARE(QString::fromUtf8(SampleFormat::csvLine(sample)), csv + "\r\n");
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
        QCOMPARE(DiscoveryConfig::deviceClass(QStringLiteral("Diode"), QStringLiteral("mV")),
                 QStringLiteral("voltage"));
        QCOMPARE(DiscoveryConfig::deviceClass(QStringLiteral("Hz"), QStringLiteral("KHz")), QString());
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

    void badInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // clang-format off
        QTest::newRow("url") << QStringList{"--mqtt", "mqtt//h"} << "voltrix: the broker address does not parse: expected mqtt://[user[:password]@]host[:port] or mqtts://[user[:password]@]host[:port]";
        QTest::newRow("scheme") << QStringList{"--mqtt", "http://h"} << "voltrix: unknown scheme \"http\": use mqtt:// or mqtts://";
        QTest::newRow("port") << QStringList{"--mqtt", "mqtt://h:70000"} << "voltrix: the port must be a number from 1 to 65535";
        QTest::newRow("host") << QStringList{"--mqtt", "mqtts://"} << "voltrix: the broker address names no host";
        QTest::newRow("empty prefix") << QStringList{"--mqtt", "mqtt://h", "--mqtt-topic", ""} << "voltrix: the topic prefix is empty";
        QTest::newRow("wildcard") << QStringList{"--mqtt", "mqtt://h", "--mqtt-topic", "a/+/b"} << "voltrix: the topic prefix must not hold +, # or a NUL character";
        QTest::newRow("ca") << QStringList{"--mqtt", "mqtts://h", "--mqtt-ca", "/nonexistent/ca.crt"} << "voltrix: cannot read the CA file /nonexistent/ca.crt: No such file or directory";
        QTest::newRow("qos") << QStringList{"--mqtt", "mqtt://h", "--mqtt-qos", "2"} << "voltrix: --mqtt-qos takes 0 or 1";
        QTest::newRow("discovery") << QStringList{"--mqtt", "mqtt://h", "--mqtt-discovery", "yes"} << "voltrix: --mqtt-discovery takes on or off";
        QTest::newRow("stream") << QStringList{"--stream", "xml"} << "voltrix: --stream takes jsonl or csv";
        // clang-format on
    }
    void badInputIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        QProcess program;
        program.setProcessEnvironment(isolatedEnvironment(QDir(m_home.path())));
        program.start(m_app, arguments + QStringList{QStringLiteral("--record"), QStringLiteral("--quit")});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()).trimmed(), message);
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }

    // Every sample of the record on its channel's topic and on standard output, the discovery
    // configs retained, status online then offline, the recording's state.
    void publishesEveryRecordedSample()
    {
        MosquittoBroker broker;
        QVERIFY2(broker.start(), qPrintable(broker.errorString()));
        MqttProbe live;
        QVERIFY(live.subscribe(broker.port()));
        const Run run = record({Mv, Aca + QStringLiteral(",overload=3")}, 3,
                               {"--mqtt", broker.url(), "--mqtt-topic", "site/one", "--stream", "csv"});
        QCOMPARE(run.exitCode, 0);
        const QStringList expected = recordSamples(run.csv);
        QVERIFY2(expected.size() >= 8, qPrintable(run.err));

        // The stream, line by line, is the record's samples in the order they came.
        QStringList lines = QString::fromUtf8(run.out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst(), QStringLiteral("channel,row,time,value,text,unit,function,overload"));
        QStringList streamed, published;
        for (const QString &line : lines) {
            const QStringList f = line.split(u',');
            QCOMPARE(f.size(), 8);
            QCOMPARE(f[6], f[0] == "1" ? QStringLiteral("DCV") : QStringLiteral("ACA"));
            streamed << QStringList{f[0], f[1], f[2].mid(11), f[4], f[5]}.join(u',');
        }
        QTRY_VERIFY(live.messagesOn("site/one/status").size() == 2);
        for (const MqttProbe::Message &m : live.messages()) {
            if (!m.topic.startsWith("site/one/ch") || m.topic.endsWith("/energy")) continue;
            const QJsonObject o = object(m.payload);
            QCOMPARE(m.topic, "site/one/ch" + QByteArray::number(o[u"channel"].toInt()));
            QCOMPARE(o[u"value"].toDouble(), o[u"text"].toString().toDouble());
            QCOMPARE(o[u"value"].isNull(), o[u"text"].toString().endsWith(QStringLiteral("OL")));
            published << sampleOf(o);
        }
        QStringList sorted = expected;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(QStringList(streamed).size(), expected.size());
        std::sort(streamed.begin(), streamed.end());
        std::sort(published.begin(), published.end());
        QCOMPARE(streamed, sorted);
        QCOMPARE(published, sorted);

        QStringList status;
        for (const MqttProbe::Message &m : live.messagesOn("site/one/status"))
            status << QString::fromUtf8(m.payload);
        QCOMPARE(status, QStringList({"online", "offline"}));
        const QList<MqttProbe::Message> states = live.messagesOn("site/one/record");
        QVERIFY(!states.isEmpty());
        QCOMPARE(object(states.first().payload)[u"state"].toString(), QStringLiteral("recording"));
        const QJsonObject last = object(states.last().payload);
        QCOMPARE(last[u"state"].toString(), QStringLiteral("stopped"));
        QCOMPARE(last[u"rows"].toInt(), expected.last().section(u',', 1, 1).toInt());

        // What a dashboard started afterwards finds: the configs, the state, "offline".
        MqttProbe later;
        QVERIFY(later.subscribe(broker.port()));
        QTRY_COMPARE(later.messages().size(), 6); // and the ACA channel's energy with its config
        for (const auto &[channel, unit, deviceClass] :
             {std::tuple{1, "mV", "voltage"}, std::tuple{4, "A", "current"}}) {
            const QList<MqttProbe::Message> configs =
                later.messagesOn(DiscoveryConfig::topic("voltrix_site_one", channel));
            QVERIFY(configs.size() == 1 && configs[0].retained);
            QCOMPARE(QString::fromUtf8(configs[0].payload),
                     QStringLiteral(
                         "{\"availability_topic\":\"site/one/status\",\"device\":{\"identifiers\":["
                         "\"voltrix_site_one\"],\"name\":\"Voltrix %1\",\"sw_version\":\"%2\"},"
                         "\"device_class\":\"%3\",\"name\":\"Ch%4\",\"state_class\":\"measurement\","
                         "\"state_topic\":\"site/one/ch%4\",\"unique_id\":\"voltrix_site_one_ch%4\","
                         "\"unit_of_measurement\":\"%5\",\"value_template\":\"{{ value_json.value }}\"}")
                         .arg(QSysInfo::machineHostName(), VOLTRIX_VERSION, deviceClass)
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
        for (const auto &[key, value] :
             {std::pair{"Power_V", "100"}, {"Power_cos", "0.9"}, {"Power_Unit", "1000"}, {"Energy_pair2", "4"}})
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

    // Over TLS with a certificate made now: a function switch splits the record (saved) and
    // sends the channel's config again with the new unit.
    void tlsAndFunctionSwitch()
    {
        MosquittoBroker broker;
        QVERIFY2(broker.start(true), qPrintable(broker.errorString()));
        MqttProbe live;
        QVERIFY(live.subscribe(broker.port()));
        const Run run =
            record({Aca + QStringLiteral(",switch=3,switchto=OHM")}, 4,
                   {"--mqtt", broker.tlsUrl(), "--mqtt-ca", broker.caFile(), "--mqtt-topic", "tls"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.contains(QStringLiteral("voltrix: mqtt: connected to ") + broker.tlsUrl().mid(8)),
                 qPrintable(run.err));
        QTRY_VERIFY(live.messagesOn("tls/status").size() == 2);
        QStringList units;
        for (const MqttProbe::Message &m : live.messagesOn(DiscoveryConfig::topic("voltrix_tls", 4)))
            units << object(m.payload)[u"unit_of_measurement"].toString() + u' ' +
                         object(m.payload)[u"device_class"].toString();
        QCOMPARE(units, QStringList({"A current", "Ω "}));
        bool saved = false;
        for (const MqttProbe::Message &m : live.messagesOn("tls/record"))
            saved = saved || object(m.payload)[u"saved"].toString().endsWith(QStringLiteral(".xlsx"));
        QVERIFY(saved);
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
        const Run run =
            record({Mv}, 9, {"--mqtt", broker.url(), "--mqtt-topic", "r", "--stream", "jsonl"}, [&] {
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

    // Faults are told once with the broker's reason; the record is written all the same.
    void faultsAreTold_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("caGiven");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("told");
        // clang-format off
        QTest::newRow("nobody listens") << "none" << "" << false << 2 << "cannot reach 127.0.0.1:\\d+: Connection refused";
        QTest::newRow("wrong password") << "mqtt" << "voltrix:wrong@" << false << 2 << "127.0.0.1:\\d+ refused the connection: Connection Refused: not authorised.";
        QTest::newRow("password from environment") << "mqtt" << "voltrix@" << false << 2 << "connected to 127.0.0.1:\\d+";
        QTest::newRow("unknown CA") << "mqtts" << "" << false << 7 << "cannot reach 127.0.0.1:\\d+: .*certificate verify failed";
        QTest::newRow("own CA") << "mqtts" << "" << true << 2 << "connected to 127.0.0.1:\\d+";
        // clang-format on
    }
    void faultsAreTold()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, user);
        QFETCH(bool, caGiven);
        QFETCH(int, seconds);
        QFETCH(QString, told);
        MosquittoBroker broker;
        if (scheme != "none")
            QVERIFY2(broker.start(scheme == "mqtts", scheme == "mqtt"), qPrintable(broker.errorString()));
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
};

QTEST_GUILESS_MAIN(TestPublish)
#include "tst_publish.moc"
