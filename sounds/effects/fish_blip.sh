# A little fish darts away: a quick watery blip.
tone a.wav 0.12 1200-600 sine 0.08
shape s.wav a.wav tremolo 30 30
finish s.wav -15
