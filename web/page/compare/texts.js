// The side-by-side view's own words, per edition of the page.
export const COMPARE_TEXTS = {
  en: {
    keyboard: 'Keyboard to',
    left: '◀ Left', both: 'Both', right: 'Right ▶',
    sides: { left: 'Left', right: 'Right' },
    rightPicture: 'The right program\'s picture, 640 by 480.',
    leftPicture: 'The left program\'s picture, 640 by 480.',
    keysTo: { left: 'Keys go to the left program.', both: 'Keys go to both programs.', right: 'Keys go to the right program.' },
    hint: 'Ctrl+← Ctrl+→ or a tap: where the keys go',
    apart: (n) => `apart after ${n} steps`,
    held: 'Both walks held: Pause goes on, Ctrl+F9 one step',
  },
  nl: {
    keyboard: 'Toetsen naar',
    left: '◀ Links', both: 'Beide', right: 'Rechts ▶',
    sides: { left: 'Links', right: 'Rechts' },
    rightPicture: 'Het beeld van het rechterprogramma, 640 bij 480.',
    leftPicture: 'Het beeld van het linkerprogramma, 640 bij 480.',
    keysTo: { left: 'Toetsen gaan naar het linkerprogramma.', both: 'Toetsen gaan naar beide programma\'s.', right: 'Toetsen gaan naar het rechterprogramma.' },
    hint: 'Ctrl+← Ctrl+→ of een tik: waar de toetsen heen gaan',
    apart: (n) => `uit elkaar na ${n} stappen`,
    held: 'Beide stil: Pause gaat verder, Ctrl+F9 één stap',
  },
};
