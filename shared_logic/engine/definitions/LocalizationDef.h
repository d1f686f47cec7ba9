#pragma once

#include "shared_logic/modules/records/RecordLayout.h"

#include <string>
#include <vector>

namespace TavrikLib::SharedLogic::Defs
{

/// One row of the page "Localization": a text key and its text in each locale column.
struct LocalizationDef
{
	std::string Id;
	std::string en_US;
	std::string ru_RU;
	std::string fr_FR;
	std::string it_IT;
	std::string de_DE;
	std::string es_ES;
	std::string es_MX;
	std::string ja_JP;
	std::string ko_KR;
	std::string pt_PT;
	std::string pt_BR;
	std::string zh_CN;
	std::string zh_TW;
	std::string id_ID;
	std::string pl_PL;
	std::string th_TH;
	std::string tr_TR;
	std::string vi_VN;
	std::string ar_AE;
};
ZARNOK_WIRE_RECORD(LocalizationDef, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, en_US), ZARNOK_WIRE_KEY(2, ru_RU),
                   ZARNOK_WIRE_KEY(3, fr_FR), ZARNOK_WIRE_KEY(4, it_IT), ZARNOK_WIRE_KEY(5, de_DE),
                   ZARNOK_WIRE_KEY(6, es_ES), ZARNOK_WIRE_KEY(7, es_MX), ZARNOK_WIRE_KEY(8, ja_JP),
                   ZARNOK_WIRE_KEY(9, ko_KR), ZARNOK_WIRE_KEY(10, pt_PT), ZARNOK_WIRE_KEY(11, pt_BR),
                   ZARNOK_WIRE_KEY(12, zh_CN), ZARNOK_WIRE_KEY(13, zh_TW), ZARNOK_WIRE_KEY(14, id_ID),
                   ZARNOK_WIRE_KEY(15, pl_PL), ZARNOK_WIRE_KEY(16, th_TH), ZARNOK_WIRE_KEY(17, tr_TR),
                   ZARNOK_WIRE_KEY(18, vi_VN), ZARNOK_WIRE_KEY(19, ar_AE));

/// The localisation page of the design data: its rows in page order.
struct LocalizationDefContainer
{
	std::vector<::TavrikLib::SharedLogic::Defs::LocalizationDef> LocalizationDef;
};

} // namespace TavrikLib::SharedLogic::Defs
