/*
 * Checks that requests and downloads refuse an HTTPS server whose certificate no trusted root
 * vouches for. A loopback server runs on its own thread and counts how far each connection gets:
 * accepted, handshake finished, request read. The test thread starts a request and then a
 * download, pumps the companion until a handler answers, and compares the server's counts. The
 * counts show that the clients broke off before sending a request, which an error on the client's
 * side alone would not prove.
 */
#include <gtest/gtest.h>

#include "Platform/Companion/DownloaderCSharp.h"
#include "Platform/Companion/RequestCSharp.h"
#include "Platform/Companion/UtilsCSharp.h"
#include "Platform/System/Connectivity.h"
#include "Platform/System/DataFolder.h"
#include "Tests/Common/FatalCatcher.h"
#include "Tests/Common/HttpTestServer.h"
#include "Tests/Common/LoopbackPort.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace Platform;

// A certificate for 127.0.0.1 that signs itself: right name and dates, but
// no root the system trusts vouches for it.
struct SelfSigned {
  EVP_PKEY* key = nullptr;
  X509* certificate = nullptr;

  SelfSigned()
  {
    // Both objects belong to this struct and are freed in its destructor.
    key = EVP_EC_gen("P-256");
    certificate = X509_new();
    // The stored value 2 means X.509 version 3, which extensions such as the one below require.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from an hour ago until a day from now, so the dates give no reason for a refusal.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 86400);
    X509_set_pubkey(certificate, key);
    // This points into the certificate, so the entry added next lands there directly and the name
    // is not freed separately.
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name, as in any self-signed certificate.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    // Clients match an IP address against this extension, so without it the name could be the
    // reason for the refusal instead of the missing root.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, "IP:127.0.0.1");
    X509_add_ext(certificate, san, -1);
    // The certificate took its own copy of the extension.
    X509_EXTENSION_free(san);
    // Signed last, because the signature covers the fields set above.
    X509_sign(certificate, key, EVP_sha256());
  }
  ~SelfSigned()
  {
    X509_free(certificate);
    EVP_PKEY_free(key);
  }
};

// An HTTPS server on 127.0.0.1 with the self-signed certificate: answers
// every request it reads with 200 and a body, one connection at a time.
class TlsLoopbackServer {
public:
  static constexpr char kBody[] = "served over tls";

  TlsLoopbackServer()
  {
    m_context = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(m_context, m_identity.certificate);
    SSL_CTX_use_PrivateKey(m_context, m_identity.key);
    m_listener = BindLoopbackPort(m_port);
    // Listening starts before the constructor returns, so a client can connect at once.
    listen(m_listener, 8);
    if (pipe(m_stop) != 0)
      m_stop[0] = m_stop[1] = -1;
    // Started last, since Run uses the context, the listener and the pipe.
    m_thread = std::thread([this] { Run(); });
  }
  ~TlsLoopbackServer()
  {
    const char byte = 0;
    (void)!::write(m_stop[1], &byte, 1);
    // The byte in the pipe wakes the poll, which has no timeout. The thread must be gone before
    // the descriptors and the context it uses are released.
    m_thread.join();
    close(m_listener);
    close(m_stop[0]);
    close(m_stop[1]);
    SSL_CTX_free(m_context);
  }

  std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(m_port) + "/" + path; }
  int Connections() const { return m_connections; }
  int Handshakes() const { return m_handshakes; }
  int Served() const { return m_served; }

private:
  void Run()
  {
    for (;;) {
      pollfd fds[2] = {{m_listener, POLLIN, 0}, {m_stop[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0)
        continue;
      // Looked at before the listener, so waiting connections do not hold up the stop.
      if (fds[1].revents & POLLIN)
        return;
      const int connection = ::accept(m_listener, nullptr, nullptr);
      if (connection < 0)
        continue;
      // Only so that a peer that never speaks cannot keep the server.
      timeval limit{10, 0};
      setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
      // Counted before the handshake, so that a client leaving during it is still seen.
      ++m_connections;
      Serve(connection);
      close(connection);
    }
  }
  void Serve(int connection)
  {
    SSL* session = SSL_new(m_context);
    SSL_set_fd(session, connection);
    // Gives 1 only for a completed handshake; a client that rejects the certificate breaks off
    // before that.
    if (SSL_accept(session) == 1) {
      ++m_handshakes;
      std::string request;
      char chunk[4096];
      int n = 0;
      // Reads up to the blank line that ends the headers. A closed or timed-out connection ends
      // the loop too, and then nothing counts as served.
      while (request.find("\r\n\r\n") == std::string::npos && (n = SSL_read(session, chunk, sizeof chunk)) > 0)
        request.append(chunk, size_t(n));
      if (request.find("\r\n\r\n") != std::string::npos) {
        ++m_served;
        // sizeof counts the closing zero of the text, which is not sent, hence the minus one.
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(sizeof kBody - 1) +
                                   "\r\nConnection: close\r\n\r\n" + kBody;
        SSL_write(session, answer.data(), int(answer.size()));
        SSL_shutdown(session);
      }
    }
    // Frees the session only; the socket stays open for Run to close.
    SSL_free(session);
  }

  SelfSigned m_identity;
  SSL_CTX* m_context = nullptr;
  int m_listener = -1;
  int m_stop[2] = {-1, -1};
  uint16_t m_port = 0;
  // Atomic because the server's thread counts while the test's thread reads.
  std::atomic<int> m_connections{0};
  std::atomic<int> m_handshakes{0};
  std::atomic<int> m_served{0};
  std::thread m_thread;
};

class BackendCompanionTls : public ::testing::Test {
protected:
  void SetUp() override
  {
    m_folder = MakeTestDir("tls") + "/";
    System::SetDataFolder(m_folder);
    // Fixed, so the result does not depend on the machine's real connection.
    System::FixInternetConnectionProfile(System::ConnectionProfile{System::NetworkConnectivityLevel::InternetAccess});
  }
  void TearDown() override
  {
    // Handlers still waiting run while the folder and the profile are in place.
    Companion::RunHandlers();
    System::UnfixInternetConnectionProfile();
    System::SetDataFolder("");
  }

  std::string m_folder;
};

TEST_F(BackendCompanionTls, AServerWhoseCertificateNoTrustedRootSignedIsRefusedBeforeAnyRequestReachesIt)
{
  TlsLoopbackServer server;

  Companion::UtilsCSharp utils;
  Companion::RequestCSharp request;
  int calls = 0;
  bool succeeded = false;
  std::string message;
  request.SetAddress(server.Url("offers"));
  request.SetBody("{}");
  request.SetDigest("x");
  // Both handlers count the call, so the wait ends on either outcome and a wrong success fails at
  // once instead of timing out.
  request.SetSuccessHandler([&](const std::string&, const std::string&) {
    ++calls;
    succeeded = true;
  });
  request.SetFailHandler([&](const std::string& text, int) {
    ++calls;
    message = text;
  });
  utils.RunRequest(request);
  ASSERT_TRUE(PumpCompanionUntil([&] { return calls > 0; }));
  EXPECT_FALSE(succeeded);
  // Ties the failure to the certificate; a refused connection would also fail the request.
  EXPECT_NE(message.find("certificate"), std::string::npos) << message;

  // A download over the same transfer is refused the same way and leaves
  // no file.
  Companion::DownloaderCSharp download;
  int finished = 0, failed = 0;
  download.SetAddress(server.Url("pack.zip"));
  // Relative to the data folder, which is where the checks below look.
  download.SetLocalPath("packs/pack.zip");
  download.SetFinishHandler([&](int) { ++finished; });
  download.SetFailHandler([&](int, int) { ++failed; });
  ASSERT_GT(download.Start(), 0);
  ASSERT_TRUE(PumpCompanionUntil([&] { return finished > 0 || failed > 0; }));
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(std::filesystem::exists(m_folder + "packs/pack.zip"));
  // The partial file must not be left behind either.
  EXPECT_FALSE(std::filesystem::exists(m_folder + "packs/pack.zip.part"));

  // The client reached the server and left during the handshake.
  EXPECT_EQ(server.Connections(), 2);
  // Two connections, one for each transfer, and no finished handshake: neither the address path
  // nor the body was sent.
  EXPECT_EQ(server.Handshakes(), 0);
  EXPECT_EQ(server.Served(), 0);
}

} // namespace
