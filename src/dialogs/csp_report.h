#pragma once
// The texts of the provider and OID browser, built from plain records so that
// the layout does not depend on what the system has installed.

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dialogs {

enum TShowMode : uint8_t { smCSP = 0, smOID = 1 };

struct ReportLine {
  std::wstring text;
  std::optional<COLORREF> color;  // none: the text control's colour
};

struct OIDRecord {
  std::wstring oid;
  std::wstring name;
  uint32_t group = 0;
};

struct ProviderAlgorithm {
  uint32_t algId = 0;
  std::wstring shortName, longName;
  uint32_t minLength = 0, maxLength = 0, defaultLength = 0;
  uint32_t protocols = 0;
  std::optional<OIDRecord> oidInfo;  // the platform's record for the identifier
};

struct ProviderInfo {
  std::wstring name;
  uint32_t type = 0;
  std::optional<std::wstring> typeName;
  bool machineDefault = false, userDefault = false;
  bool acquired = false;  // a context could be had; nothing below is known otherwise
  std::optional<uint32_t> version;
  std::optional<uint32_t> implementation;
  bool algorithmsListed = false;
  std::vector<ProviderAlgorithm> algorithms;
};

// "SSL 3, TLS 1" and the like, in the fixed order of the protocol bits.
std::wstring ProtocolsText(uint32_t protocols);
// Orders dotted identifiers by their numeric arcs ("." and "!" both separate).
int CompareOIDs(const std::wstring& a, const std::wstring& b);

std::vector<ReportLine> ProviderReport(const std::vector<ProviderInfo>& providers);
std::vector<ReportLine> OIDReport(std::vector<OIDRecord> records);

// What the system has.
std::vector<ProviderInfo> EnumerateProviders();
std::vector<OIDRecord> EnumerateOIDs();

}  // namespace dialogs
