// The chain validation worker: the engine's verdict on real bytes, and the
// hand-over from the module's thread.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "documents/cert.h"
#include "viewer/check_prc.h"
#include "viewer/module_state.h"

using namespace zentrova;

namespace {

std::vector<uint8_t> readFixture(const std::string& name) {
  std::ifstream in(std::string(ZENTROVA_FIXTURES) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<TCert> certificate(const std::string& name) {
  return std::make_unique<TCert>(crypto::parseCertificate(readFixture(name)));
}

}  // namespace

TEST(TrustStatus, TheEngineJudgesRealBytes) {
  EnsureModuleServices();
  EXPECT_EQ(TCheckPrc::Execute({0x30, 0x03, 0x02, 0x01, 0x01}), L"Verification error");
  // An unknown issuer: whatever the engine adds, the text is made of its sentences.
  const std::wstring status = TCheckPrc::Execute(readFixture("cert_rsa2048.der"));
  EXPECT_NE(status, L"Verification error");
  EXPECT_NE(status, L"");
}

TEST(TrustStatus, WorkerHandsItsResultOverAndAStoppedOneDoesNot) {
  EnsureModuleServices();
  TWindowWorkers workers(nullptr);
  auto cert = certificate("ca_rsa2048.der");
  cert->SetTrustStatus(workers);
  EXPECT_EQ(cert->TrustStatus, L"validating...");
  for (int i = 0; i < 1000 && !cert->TakeValidationResult(); ++i) Sleep(10);
  EXPECT_NE(cert->TrustStatus, L"validating...");
  EXPECT_EQ(cert->CheckPrc, nullptr);

  // A certificate destroyed while its worker runs: the worker ends on its own.
  auto doomed = certificate("ca_rsa2048.der");
  doomed->SetTrustStatus(workers);
  std::weak_ptr<ValidationHandOver> handOver = doomed->CheckPrc;
  doomed.reset();
  for (int i = 0; i < 1000 && !handOver.expired(); ++i) Sleep(10);
  EXPECT_TRUE(handOver.expired());
}
