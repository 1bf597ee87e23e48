// The catalogue library's public headers keep the ODBC headers to
// themselves: included here before anything else, they must not bring in
// <sql.h>.
#include "catalogue/bib_catalogue_rows.h"
#include "catalogue/catalogue_loader.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_text.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/odbc_handle.h"
#include "catalogue/odbc_session.h"
#include "catalogue/prepared_statement.h"
#include "catalogue/sql_dialect.h"
#include "catalogue/sql_value.h"
#include "catalogue/zerudid_reader_class7.h"
#include "catalogue/zerudid_reader_dll_class6.h"
#include "catalogue/zerudid_reader_errors.h"

#ifdef SQL_SUCCESS
#error "a public header of the catalogue library includes the ODBC headers"
#endif

#include <gtest/gtest.h>

namespace tamsel {
namespace {

TEST(CataloguePublicHeaders, HandlesAreOpaque) {
  ZerudidReaderDllClass6 layer;
  EXPECT_EQ(layer.EnvironmentHandle(), nullptr);
  EXPECT_EQ(layer.DatabaseHandle(), nullptr);
  EXPECT_EQ(layer.RetrieveStatement(), nullptr);
}

}  // namespace
}  // namespace tamsel
