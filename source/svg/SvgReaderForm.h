#pragma once
// An icon document rewritten into the form the vector image parser draws, for the writers that
// copy its elements into SVG, XAML, PostScript, PDF and font glyphs: whatever reads their files
// then draws the picture the raster draws.

class XmlTree;

/// Rewrites the loaded icon (LoadIconTree) in place:
/// - elements the parser reads through, drawing their content where they stand ("symbol",
///   "clipPath", "mask", "a", "switch" and any other it does not know) become plain groups;
/// - a nested "svg" element hands its size, viewBox and preserveAspectRatio to the root, whose
///   attributes it overwrites in the picture, and becomes a group;
/// - every value the parser resolved is written as the plain number it drew with: lengths with a
///   unit, em or a percentage, radii taken by their absolute value, a rectangle of negative size
///   (drawn from its smaller corner), corner radii ("auto" included), opacities, dash lists, stop
///   offsets and gradient coordinates with their units;
/// - a root without a viewBox gets the canvas the parser fitted the picture to, and its width and
///   height the numbers it took them as.
void WriteSvgReaderForm(XmlTree& tree);
