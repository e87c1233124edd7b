#include "samplemessage.h"
#include "shellrun.h"
#include "testbase.h"
#include "testfolder.h"
#include "waitfor.h"

#include <QDirIterator>
#include <QTcpServer>
#include <QTcpSocket>

using namespace SampleMessage;

/** What corvel-relay publishes through a broker, which is a real one, and what becomes of it when there is none. */
class TestRelayBroker : public TestBase
{
    Q_OBJECT

private:
    TestFolder m_folder;
    quint16 m_port = 0;

    QString run(const QString& command) { return ShellRun(command, m_folder.path()).said(); }

    /** Starts a broker with those lines of settings, and waits until it answers. */
    void startBroker(QProcess* broker, const char* settings = "allow_anonymous true")
    {
        m_folder.write("broker.conf",
                       QString("user root\nlistener %1 127.0.0.1\n%2\n").arg(m_port).arg(settings).toUtf8());
        startInShell(broker, "exec mosquitto -c broker.conf 2> broker.txt", m_folder.path());
        QVERIFY(waitFor([&] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            return socket.waitForConnected();
        }));
    }

    void startServer(QProcess* server, quint16 port, QTcpSocket* listener);

    /** Starts to listen to everything, for so many messages. */
    void subscribe(QProcess* listener, int messages)
    {
        startInShell(listener,
                     QString("exec stdbuf -oL mosquitto_sub -d -V 5 -p %1 -t 'fleet/#' -C %2 -F '%t %C %q %P %x'")
                         .arg(m_port)
                         .arg(messages),
                     m_folder.path());
        QByteArray said;
        QVERIFY(waitFor([&] { return (said += listener->readAllStandardOutput()).contains("SUBACK"); }));
    }

    /** What came, without what the listener tells of itself. */
    static QString heard(QProcess* listener)
    {
        listener->waitForFinished();
        QStringList lines;
        for (const QString& line : QString::fromUtf8(listener->readAllStandardOutput()).split('\n'))
            if (line.startsWith("fleet/"))
                lines.append(line.left(line.lastIndexOf(' ') + 9));
        return lines.join('\n');
    }

    QString address(const char* scheme = "mqtt", const char* user = "") const
    {
        return QString("%1://%2localhost:%3/fleet").arg(scheme, user).arg(m_port);
    }

private Q_SLOTS:
    void initTestCase();
    void publishesEventsWithSchemas();
    void whatWaitsOutlivesTheProgram();
    void brokersThatAreSecured();
    void rubbishEndsAConnection();
    void aSessionMissesNothing();
    void jetStreamHasEachMessageOnce();
    void aStreamIsPassedOnThroughKills();
    void anotherServerTakesOver();
};

void TestRelayBroker::initTestCase()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    m_port = server.serverPort();
    m_folder.write("test.xml", Dialect);
    m_folder.write("s.bin", QByteArray::fromHex(Sample1 + Sample2));
}

void TestRelayBroker::publishesEventsWithSchemas()
{
    QProcess broker;
    QProcess listener;
    startBroker(&broker);
    subscribe(&listener, 3);
    QCOMPARE(run("corvel-relay --definitions test.xml s.bin --to " + address()),
             QString("! corvel-relay: %1: connected").arg(address()));
    const QString event = "fleet/7:9/SAMPLE application/protobuf 0 specversion:1.0 source:7:9 type:SAMPLE "
                          "dataschema:mqtt:fleet/_schemas/SAMPLE/HASH id:RUN-%1 time:TIME 084110ff";
    const QString schema = "fleet/_schemas/SAMPLE/HASH application/octet-stream 0 type:SAMPLE schemaencoding:protobuf "
                           "encoding:protobuf 0a95060a";
    QString said = heard(&listener);
    said.replace(QRegularExpression("SAMPLE/[0-9a-f]{12}\\b"), "SAMPLE/HASH");
    said.replace(QRegularExpression("id:[0-9a-f]{16}"), "id:RUN");
    said.replace(QRegularExpression("time:20..-..-..T..:..:..\\.[0-9]{9}Z"), "time:TIME");
    QCOMPARE(said, schema + '\n' + event.arg(1) + '\n' + event.arg(2));
    broker.terminate();
    broker.waitForFinished();
}

void TestRelayBroker::whatWaitsOutlivesTheProgram()
{
    QProcess relay;
    const QString command = "corvel-relay %1 --definitions test.xml --buffer-folder b --to " + address();
    startInShell(&relay, "exec " + command.arg('-'), m_folder.path());
    relay.write(QByteArray::fromHex(Sample1 + Sample2));
    const auto waiting = [this] {
        qint64 size = 0;
        for (QDirIterator files(m_folder.filePath("b"), {"*.waiting"}, QDir::Files, QDirIterator::Subdirectories);
             files.hasNext();)
            size += QFileInfo(files.next()).size();
        return size;
    };
    QVERIFY(waitFor([&] { return waiting() > 100; }));
    QVERIFY(ShellRun(command.arg("s.bin"), m_folder.path()).said().contains("in use by another corvel-relay"));
    relay.kill();
    relay.waitForFinished();

    QProcess broker;
    QProcess listener;
    startBroker(&broker);
    subscribe(&listener, 5);
    QCOMPARE(run(command.arg("s.bin")), QString("! corvel-relay: %1: goes on with 2 messages that an earlier run left\n"
                                                "! corvel-relay: %1: connected")
                                            .arg(address()));
    const QString said = heard(&listener);
    QCOMPARE(int(said.count("fleet/7:9/SAMPLE")), 4);
    QCOMPARE(int(said.count("-1 time:")), 2); // of each run
    QCOMPARE(waiting(), qint64(0));
    broker.terminate();
    broker.waitForFinished();
}

void TestRelayBroker::brokersThatAreSecured()
{
    QVERIFY(run("touch users; chmod 600 users; mosquitto_passwd -b users me secret && echo secret > password && "
                "openssl req -x509 -newkey rsa:2048 -nodes -keyout key -out cert -days 2 -subj /CN=localhost "
                "-addext subjectAltName=DNS:localhost 2> /dev/null || echo failed")
                .isEmpty());
    QProcess broker;
    startBroker(&broker, "password_file users\nkeyfile key\ncertfile cert");
    const QString relay = "timeout -s KILL 2 corvel-relay --definitions test.xml s.bin --to ";
    const QString tls = '\'' + address("mqtts", "me@") + "?ca=cert";
    const QString name = "! corvel-relay: " + address("mqtts") + ": ";
    QCOMPARE(run(relay + tls + "&password-file=password'"), name + "connected");
    QCOMPARE(run("CORVEL_MQTT_PASSWORD=secret " + relay + tls + '\''), name + "connected");
    const QString refused = run("CORVEL_MQTT_PASSWORD=wrong " + relay + tls + '\'');
    QVERIFY2(refused.startsWith(name + "the server refuses the connection: not authorised; trying again\n"),
             qPrintable(refused));
    QVERIFY2(!refused.contains("wrong"), qPrintable(refused));
    const QString untrusted = run(relay + '\'' + address("mqtts", "me@") + '\'');
    QVERIFY2(untrusted.contains("no encrypted connection comes about: The certificate is self-signed"),
             qPrintable(untrusted));
    QCOMPARE(
        run("corvel-relay s.bin --to mqtts://me:secret@localhost/x"),
        QString(
            "! corvel-relay: mqtts://...@localhost/x: a password does not stand in an address, where others see it\n"
            "! corvel-relay: see corvel-relay --help\n= 1"));
    broker.terminate();
    broker.waitForFinished();
}

void TestRelayBroker::rubbishEndsAConnection()
{
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, m_port));
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* const socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            const bool isGreeting = socket->readAll().startsWith('\x10');
            socket->write(QByteArray::fromHex(isGreeting ? "2003000000" : "4006000100027f00"));
        });
    });
    QProcess relay;
    startInShell(&relay, "exec corvel-relay --definitions test.xml s.bin --to " + address(), m_folder.path());
    QByteArray said;
    QVERIFY2(waitFor([&] { return (said += relay.readAllStandardError()).count(": connected\n") > 1; }), said);
    QVERIFY2(said.contains("the server sent a PUBACK with the unknown property 0x7f (packet 2); trying again\n"), said);
    relay.kill();
    relay.waitForFinished();
}

void TestRelayBroker::aSessionMissesNothing()
{
    const int count = 3000;
    QProcess broker;
    startBroker(&broker, "allow_anonymous true\nmax_queued_messages 0\nlog_type all");
    QProcess listener;
    startInShell(&listener, QString("exec stdbuf -oL mosquitto_sub -p %1 -t 'fleet/in/#' -F %p").arg(m_port),
                 m_folder.path());
    QByteArray heard;
    QSet<QByteArray> numbers;
    const auto hears = [&](int lines) { // some come twice
        return waitFor([&] {
            heard += listener.readAllStandardOutput();
            for (const QByteArray& line : heard.left(heard.lastIndexOf('\n') + 1).split('\n'))
                numbers.insert(line);
            heard.remove(0, heard.lastIndexOf('\n') + 1);
            return numbers.size() > lines; // with the end of the last line
        });
    };
    const QString command = QString("exec corvel-relay 'mqtt://localhost:%1/in/#' --session here --to ").arg(m_port);
    std::unique_ptr<QProcess> relay(new QProcess);
    startInShell(relay.get(), command + address(), m_folder.path());
    QVERIFY(waitFor([&] {
        QFile log(m_folder.filePath("broker.txt"));
        return log.open(QIODevice::ReadOnly) && log.readAll().contains("Sending SUBACK to here");
    }));
    QProcess publisher;
    startInShell(&publisher, QString("seq 1 %1 | mosquitto_pub -p %2 -q 1 -t in/a -l; sleep 60").arg(count).arg(m_port),
                 m_folder.path());
    for (const bool isKilled : {true, false}) {
        QVERIFY(hears(count / (isKilled ? 10 : 3)));
        if (isKilled)
            relay->kill();
        else
            relay->terminate();
        QVERIFY(relay->waitForFinished());
        relay.reset(new QProcess);
        startInShell(relay.get(), command + address(), m_folder.path());
    }
    QVERIFY2(hears(count), QByteArray::number(int(numbers.size())));
    QCOMPARE(int(numbers.size()), count + 1);
    for (QProcess* process : {relay.get(), &publisher, &listener, &broker}) {
        process->terminate();
        process->waitForFinished();
    }
    QVERIFY(run(command + address() + " --session 'a b'").contains("\"a b\" is no name"));
    QVERIFY(run("corvel-relay s.bin --session x --to " + address()).contains("none of the inputs has a server"));
    QVERIFY(run("timeout 2 corvel-relay - mqtt://localhost:1 --session x --to u.mcap").contains("- has no session"));
}

/** Starts a server with JetStream, and connects to it. */
void TestRelayBroker::startServer(QProcess* server, quint16 port, QTcpSocket* listener)
{
    startInShell(server, QString("exec nats-server -js -sd js%1 -a 127.0.0.1 -p %1 2> nats.txt").arg(port),
                 m_folder.path());
    QVERIFY(waitFor([&] {
        listener->connectToHost(QHostAddress::LocalHost, port);
        return listener->waitForConnected();
    }));
    listener->write("CONNECT {\"headers\":true,\"verbose\":false}\r\nPING\r\n");
}

void TestRelayBroker::jetStreamHasEachMessageOnce()
{
    QProcess server;
    QTcpSocket listener;
    startServer(&server, m_port, &listener);
    QByteArray heard;
    const auto hears = [&](const char* what, int times) {
        return waitFor([&] { return (heard += listener.readAll()).count(what) >= times; });
    };
    QVERIFY(hears("PONG", 1));

    // Without a stream everything waits, and the next run goes on with it.
    const QString command = "corvel-relay s.bin --definitions test.xml --buffer-folder n --to ";
    QProcess relay;
    startInShell(&relay, "exec " + command + address("nats"), m_folder.path());
    QByteArray said;
    QVERIFY(waitFor([&] { return (said += relay.readAllStandardError()).contains("no stream of JetStream takes"); }));
    relay.kill();
    relay.waitForFinished();
    listener.write("SUB fleet.> 1\r\nPING\r\n");
    QVERIFY(hears("PONG", 2));
    const QString name = "! corvel-relay: " + address("nats");
    QCOMPARE(run(command + '\'' + address("nats") + "?stream=FLEET'"),
             name + ": goes on with 2 messages that an earlier run left\n" + name + ": connected");
    listener.write("PING\r\n");
    QVERIFY(hears("PONG", 3));
    for (const char* part :
         {"fleet._schemas.SAMPLE.", "HMSG fleet.7:9.SAMPLE 1", "\r\nce-specversion: 1.0\r\n", "\r\nce-source: 7:9\r\n",
          "\r\nce-type: SAMPLE\r\n", "\r\nce-dataschema: nats:fleet._schemas.SAMPLE.", "\r\nce-time: 20",
          "\r\nContent-Type: application/protobuf\r\n", "\r\nNats-Msg-Id: 7:9/", "\r\nschemaencoding: protobuf\r\n"})
        QVERIFY2(heard.contains(part), part);
    // What comes again is known by its id.
    const int begin = int(heard.lastIndexOf("Nats-Msg-Id: 7:9/"));
    const QByteArray header = "NATS/1.0\r\n" + heard.mid(begin, heard.indexOf('\n', begin) - begin + 1) + "\r\n";
    const QByteArray size = QByteArray::number(header.size());
    listener.write("SUB answer 2\r\nHPUB fleet.x answer " + size + ' ' + size + "\r\n" + header + "\r\n");
    QVERIFY(hears("\"duplicate\": true", 1));
    QVERIFY(heard.contains("\"seq\":3,") || heard.contains("\"seq\": 3,")); // a schema, and each message once
    // So are those of a folder, as long as it has the same files.
    run("mkdir r; corvel-relay s.bin --definitions test.xml --to r/a.mcap");
    int stored[3];
    for (int& count : stored) {
        if (&count == &stored[2])
            run("cp r/a.mcap r/0.mcap");
        run("corvel-relay r --to '" + address("nats") + "?stream=FLEET'");
        heard.clear();
        listener.write("PUB $JS.API.STREAM.INFO.FLEET answer 0\r\n\r\n");
        QVERIFY(hears("\"bytes\":", 1));
        count = heard.mid(heard.indexOf("\"messages\":") + 11).split(',').constFirst().toInt();
    }
    QVERIFY2(stored[0] > 3 && stored[1] == stored[0] && stored[2] == stored[1] + 4,
             qPrintable(QString("%1 %2 %3").arg(stored[0]).arg(stored[1]).arg(stored[2])));
    server.terminate();
    server.waitForFinished();
}

void TestRelayBroker::aStreamIsPassedOnThroughKills()
{
    const int count = 6000;
    QProcess server;
    QTcpSocket socket;
    startServer(&server, m_port, &socket);
    QByteArray heard;
    const auto ask = [&](const QByteArray& what, const QByteArray& wish) {
        heard.clear();
        socket.write("PUB $JS.API.STREAM." + what + " answer " + QByteArray::number(wish.size()) + "\r\n" + wish +
                     "\r\n");
        // A question whether somebody is there may come behind the answer.
        waitFor([&] { return (heard += socket.readAll()).contains("}\r\n"); });
        return heard;
    };
    socket.write("SUB answer 1\r\nPING\r\n");
    QVERIFY(waitFor([&] { return (heard += socket.readAll()).count("PONG") == 2; }));
    for (const char* name : {"IN", "OUT"})
        ask(QByteArray("CREATE.") + name, QByteArray("{\"name\":\"") + name + "\",\"subjects\":[\"" + name + ".>\"]}");
    for (int i = 0; i < count; ++i) {
        const QByteArray json = "{\"n\":" + QByteArray::number(i) + '}';
        socket.write("PUB IN.a " + QByteArray::number(json.size()) + "\r\n" + json + "\r\n");
    }
    const auto stored = [&] {
        const QByteArray answer = ask("INFO.OUT", "{}");
        return answer.mid(answer.indexOf("\"messages\":") + 11).split(',').constFirst().toInt();
    };
    const QString in = QString("'jetstream://localhost:%1/IN%2' --session here --to ").arg(m_port);
    const QString command = "corvel-relay " + in.arg("") + "o.mcap " + address("nats").replace("fleet", "OUT");
    // What one that is killed left comes before what another one left after it.
    for (int i = 1; i <= 4; ++i) {
        QProcess relay;
        startInShell(&relay, "exec " + command + (i > 2 ? " --buffer-folder k" : ""), m_folder.path());
        const int target = i * count / 5;
        QVERIFY(waitFor([&] { return stored() >= (i == 4 ? count : target); }));
        if (i == 4) {
            QVERIFY(run("timeout 5 corvel-relay " + in.arg("") + "p.mcap")
                        .contains("another program reads in the session here; trying again"));
            QVERIFY(run("timeout 1 corvel-relay " + in.arg("/IN.b") + "p.mcap")
                        .contains("the session here is of the subject \">\""));
            relay.terminate();
            QVERIFY(relay.waitForFinished());
        }
        relay.kill();
        relay.waitForFinished();
    }
    QCOMPARE(stored(), count);
    const QString numbers = " | grep -o '\"n\":[0-9]*' | sort -u | wc -l";
    QCOMPARE(run(QString("corvel-dump 'jetstream://localhost:%1/OUT?end=stop'").arg(m_port) + numbers),
             QString::number(count));
    QCOMPARE(run("for file in o*.mcap; do corvel-dump $file 2> /dev/null; done" + numbers), QString::number(count));
    server.terminate();
    server.waitForFinished();
}

void TestRelayBroker::anotherServerTakesOver()
{
    QTcpServer free;
    QVERIFY(free.listen(QHostAddress::LocalHost));
    const quint16 port = free.serverPort();
    free.close();
    QProcess servers[2];
    QTcpSocket listeners[2];
    startServer(&servers[0], m_port, &listeners[0]);
    startServer(&servers[1], port, &listeners[1]);
    QByteArray heard[2];
    const auto hears = [&](int i, const char* what) {
        return waitFor([&] { return (heard[i] += listeners[i].readAll()).contains(what); });
    };
    for (int i : {0, 1}) {
        const QString stream = QString("corvel-relay --definitions test.xml s.bin --to "
                                       "'nats://localhost:%1/fleet?stream=FLEET'")
                                   .arg(i ? port : m_port);
        QVERIFY(run(stream).endsWith(": connected"));
        listeners[i].write("SUB fleet.7:9.> 1\r\nPING\r\n");
        QVERIFY(hears(i, "PONG\r\nPONG"));
    }
    QProcess relay;
    startInShell(&relay,
                 QString("exec corvel-relay --definitions test.xml - --to 'nats://localhost:%1,localhost:%2/fleet'")
                     .arg(m_port)
                     .arg(port),
                 m_folder.path());
    relay.write(QByteArray::fromHex(Sample1));
    QVERIFY(hears(0, "HMSG fleet.7:9.SAMPLE 1"));
    servers[0].kill();
    QByteArray said;
    QVERIFY2(waitFor([&] { return (said += relay.readAllStandardError()).count(": connected\n") == 2; }), said);
    relay.write(QByteArray::fromHex(Sample2));
    QVERIFY(hears(1, "HMSG fleet.7:9.SAMPLE 1"));
    relay.kill();
    relay.waitForFinished();
    for (QProcess& server : servers) {
        server.terminate();
        server.waitForFinished();
    }
    QVERIFY(run("corvel-relay s.bin --to nats://a,b:x/fleet").contains("\"b:x\" is no server; HOST:PORT is one"));
}

QTEST_GUILESS_MAIN(TestRelayBroker)
#include "tst_relaybroker.moc"
