// Where the notes at the top of a window stand: the link note at `top`, the window's own lasting notices under it,
// centred on `centre` (null: the window's middle). The overlay moves them where they cover no fence; the link note
// tells it how tall it is.
export const noticeSpot = $state({ top: 12, centre: null as number | null, linkNoteHeight: 0 });
