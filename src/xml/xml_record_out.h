#pragma once
// A record as one XML document: MARCXML, MODS or MADS, RDF or OAI Dublin
// Core, chosen by the form (XmlRecordForm) and the record's format.
#include <string>

namespace tamsel {

class Utf8MarcRecordClass;

// The document, UTF-8, or "" for a form outside 0..5 or a record format the
// form does not take. Every document is made from the record's text in
// UTF-8, whatever set the record is held in; the record, its cursors and
// its output set are the same afterwards, also when an error is raised.
std::string XMLRecordOut(const Utf8MarcRecordClass& record, int sForm);

}  // namespace tamsel
