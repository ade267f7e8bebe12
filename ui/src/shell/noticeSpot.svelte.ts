// Where the notes at the top centre of a window stand: the link note at `top`, the window's own lasting notices
// under it. The overlay moves them where they cover no fence title; the link note tells it how tall it is.
export const noticeSpot = $state({ top: 12, linkNoteHeight: 0 });
