#pragma once
// What a screen reader gets for the help view: a document (not the toolkit's read-only text,
// which readers present as a label) named after the help's title, whose lines are the document's
// own lines (paragraphs, headings, list items, cells) however the window wraps them, and whose
// headings are children of the heading role, so that a reader can list them.
class HelpView;

// Gives `view` that interface from now on.
void UseHelpAccessible(HelpView& view);
