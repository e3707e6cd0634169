/*
 * Turns one vector case's options into a single run of the ODA verifying chain and reports it the
 * way the page does. PressOda first settles the CA key, either typed or looked up by RID and
 * index, and the date. It then reads every option as hex bytes into an OdaChainRequest, and for
 * CDA it takes the CID, signature and hashed objects from the parsed card response. VerifyOdaChain
 * runs next, and its check lines, fields and recovered key moduli fill the result. A refusal at
 * any step returns a fresh result, dropping fields gathered before it.
 */
#include "tests/payments/oda_press.h"

#include <algorithm>

#include "payments/oda_capk.h"
#include "payments/oda_cda.h"
#include "payments/oda_chain.h"
#include "tests/support/hex.h"
#include "tests/support/vectors.h"

namespace tobri::testing {

namespace {

// An absent option reads as the empty string, which becomes empty bytes.
std::string Option(const nlohmann::json& options, const char* name) {
  return options.contains(name) ? options.at(name).get<std::string>() : "";
}

OdaTarget TargetOf(const std::string& button) {
  if (button == "issuer-key") return OdaTarget::kIssuerKey;
  if (button == "icc-key") return OdaTarget::kIccKey;
  if (button == "sda") return OdaTarget::kSda;
  if (button == "dda") return OdaTarget::kDda;
  if (button == "cda") return OdaTarget::kCda;
  // An unknown button throws instead of falling back to a default target.
  throw std::invalid_argument("no verifying button " + button);
}

// A refusal carries exit 1 and its sentence, with no checks and no fields.
OdaPressResult Refused(std::string sentence) {
  OdaPressResult refused;
  refused.exit = 1;
  refused.refusal = std::move(sentence);
  return refused;
}

}  // namespace

OdaPressResult PressOda(const std::string& button, const nlohmann::json& options) {
  const auto bytes = [&](const char* name) { return HexToBytes(Option(options, name)); };
  const OdaTarget target = TargetOf(button);
  OdaPressResult result;

  // The CA key: typed, or from the built-in table; its checksum whenever RID and index are known.
  Bytes ca_modulus = bytes("ca-modulus"), ca_exponent = bytes("ca-exponent");
  const Bytes rid = bytes("rid"), index = bytes("ca-index");
  // Lookup and checksum need both a RID and exactly one index byte. A typed modulus takes
  // precedence over the built-in table, and the checksum is computed over whichever key is used.
  if (!rid.empty() && index.size() == 1) {
    if (ca_modulus.empty()) {
      const OdaCaKeyLookup found = FindOdaTestCaKey(rid, index[0]);
      if (found.key == nullptr) return Refused("no built-in key");
      if (!found.checksum_ok) return Refused("built-in checksum");
      ca_modulus.assign(found.key->modulus.begin(), found.key->modulus.end());
      ca_exponent.assign(found.key->exponent.begin(), found.key->exponent.end());
      result.fields["ca-modulus"] = BytesToHex(ca_modulus);
      result.fields["ca-exponent"] = BytesToHex(ca_exponent);
    }
    const auto checksum = OdaCaChecksum(rid, index[0], ca_modulus, ca_exponent);
    result.fields["ca-checksum"] = BytesToHex(checksum.data(), checksum.size());
  }
  const Bytes date_bytes = bytes("date");
  const std::optional<OdaDate> date = ParseOdaDate(date_bytes);
  // An absent date stays unset and the requests get a default OdaDate; a date that is given but
  // does not parse refuses the press.
  if (!date_bytes.empty()) {
    if (!date) return Refused("date");
    result.fields["date"] = BytesToHex(date_bytes);
  }

  const std::string pan = Option(options, "pan");
  const Bytes certificate = bytes("issuer-certificate"), remainder = bytes("issuer-remainder"),
              exponent = bytes("issuer-exponent"), revoked = bytes("revoked"),
              icc_certificate = bytes("icc-certificate"), icc_remainder = bytes("icc-remainder"),
              icc_exponent = bytes("icc-exponent"), static_data = bytes("static-data"),
              issuer_modulus = bytes("issuer-modulus"), icc_modulus = bytes("icc-modulus"),
              ddol = bytes("ddol-data"), un = bytes("un"), pdol = bytes("pdol-data"),
              cdol = bytes("cdol-data"), response = bytes("response");
  // SDA reads its signature from "ssad"; every other button reads "sdad".
  Bytes signature = bytes(button == "sda" ? "ssad" : "sdad");
  OdaChainRequest request;
  request.ca_key = {ca_modulus, ca_exponent};
  request.issuer = {certificate, remainder, exponent, pan, date.value_or(OdaDate{}), revoked, {}};
  request.issuer_modulus = issuer_modulus;
  request.icc = {icc_certificate, icc_remainder, icc_exponent, pan, date.value_or(OdaDate{}), {},
                 static_data};
  request.icc_modulus = icc_modulus;
  request.static_data = static_data;
  request.ddol_data = ddol;
  CdaResponse parsed;
  Bytes transaction_data;
  if (target == OdaTarget::kCda) {
    parsed = ParseCdaResponse(response);
    if (!parsed.problem.empty()) return Refused(parsed.problem);
    // A typed sdad takes precedence over the response's 9F4B; if there is neither, the press is
    // refused.
    if (signature.empty()) {
      if (!parsed.has_sdad) return Refused("no 9F4B");
      signature.assign(parsed.sdad.begin(), parsed.sdad.end());
    }
    transaction_data = CdaTransactionDataHashInput(pdol, cdol, parsed);
    request.cda = {un, parsed.cid, transaction_data};
  }
  request.signature = signature;

  const OdaChain chain = VerifyOdaChain(request, target);
  result.exit = chain.Good() ? 0 : 1;
  result.checks = chain.CheckLines();
  for (const OdaRecovery& object : chain.objects) {
    // A later object's field overwrites an earlier one with the same name; a recovered key modulus
    // is named by the certificate it came from.
    for (const OdaField& field : object.fields) result.fields[field.name] = BytesToHex(field.value);
    if (!object.key_modulus.empty())
      result.fields[object.object == OdaObject::kIssuerCertificate ? "issuer-modulus"
                                                                   : "icc-modulus"] =
          BytesToHex(object.key_modulus);
  }
  // A good chain must have an empty message and a failing chain must have one; a mismatch is
  // reported through refusal, which the tests expect to be empty.
  if (chain.Good() != chain.Message().empty()) result.refusal = "message and outcome disagree";
  return result;
}

std::vector<nlohmann::json> OdaCases(const std::string& file,
                                     const std::vector<std::string>& buttons) {
  const nlohmann::json vectors = LoadVectorFile("oda/" + file);
  std::vector<nlohmann::json> cases;
  for (const nlohmann::json& group : vectors.at("groups"))
    for (nlohmann::json c : group.at("cases")) {
      if (!buttons.empty() &&
          std::find(buttons.begin(), buttons.end(), c.at("button")) == buttons.end())
        continue;
      c["group"] = group.at("name");
      cases.push_back(std::move(c));
    }
  return cases;
}

}  // namespace tobri::testing
