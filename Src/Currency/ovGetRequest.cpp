#include "Src/Currency/ovGetRequest.h"

namespace Ovenfly::Currency {

GetRequest::GetRequest(ICurrencyManager* owner, bool reload, std::vector<std::string> keys)
    : Request(owner, kRequestGet), m_keys(std::move(keys)), m_bReload(reload)
{
}

void GetRequest::Cancel(int reason)
{
  Request::Cancel(reason);
  m_bCancelled = true;
}

} // namespace Ovenfly::Currency
