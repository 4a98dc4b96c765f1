/** What the room guide says in each room type, and the general fallback for any other room. */

export interface GuideEntry {
  name: string;
  /** The single letter in the guide's round badge. */
  emoji: string;
  greeting: string;
  purpose: string;
  firstSteps: string[];
  nextMove: string;
}

export type GuideRoomType = 'vision-studio' | 'research-lab' | 'team-workshop' | 'public-square' | 'monetization-hub';

export const GUIDES: Record<GuideRoomType, GuideEntry> = {
  'vision-studio': {
    name: 'Vision Guide',
    emoji: 'V',
    greeting: 'Welcome to the Vision Studio.',
    purpose:
      'This room is for deciding direction before the team starts building. Use it to shape the strategy, test assumptions, and define the plan others will execute.',
    firstSteps: [
      'Read the key questions first to see what strategic decisions are still unclear.',
      'Use the planning tools to turn rough thinking into a clearer direction.',
      'Save or propose the execution plan once the strategy feels solid enough for the team to review.',
    ],
    nextMove: 'After the direction is clear, go to the Team Workshop so executors can turn the plan into tasks and milestones.',
  },
  'research-lab': {
    name: 'Research Guide',
    emoji: 'R',
    greeting: 'Welcome to the Research Lab.',
    purpose:
      'This room helps you understand the idea before acting on it. It is for checking whether the idea looks promising, risky, feasible, and worth executing.',
    firstSteps: [
      'Start with Analysis. That tells you what the AI thinks is strong, weak, risky, or unclear.',
      'Then open Execution Preparation. That is where the blueprint, roadmap, and MVP guidance live.',
      'Use Resource Library last when you need links, tools, references, or examples to support execution.',
    ],
    nextMove: 'Once you understand the idea well enough to act, move to the Team Workshop to assign work and begin execution.',
  },
  'team-workshop': {
    name: 'Workshop Guide',
    emoji: 'W',
    greeting: 'Welcome to the Team Workshop.',
    purpose:
      'This room is for execution. It is where the team claims tasks, tracks milestones, and coordinates daily work after the strategy is clear.',
    firstSteps: [
      'Open Tasks first if you want to see what needs doing right now.',
      'Open Timeline if you need the bigger sequence of milestones before claiming work.',
      'Open Chat if the team needs to coordinate or unblock something before moving tasks.',
    ],
    nextMove:
      'If execution feels unclear because the plan itself is weak, go back to Vision Studio or Research Lab, then return here once the next move is clearer.',
  },
  'public-square': {
    name: 'Square Guide',
    emoji: 'P',
    greeting: 'Welcome to the Public Square.',
    purpose:
      'This room is where the idea meets the wider city. Use it to see reactions, comments, and cross-idea collaboration activity from outside the core team.',
    firstSteps: [
      'Check engagement first to understand whether reactions are positive or negative.',
      'Read comments to see what people find exciting, confusing, or risky.',
      'Use the collaboration area if another idea should work alongside this one rather than join the same team.',
    ],
    nextMove: 'Use this room for outside signal. Use the Team Workshop when you are ready to execute with your own executors.',
  },
  'monetization-hub': {
    name: 'Finance Guide',
    emoji: 'M',
    greeting: 'Welcome to the Monetization Hub.',
    purpose: 'This room helps you think about money: pricing, revenue, costs, and whether the idea can realistically sustain itself.',
    firstSteps: [
      'Start with monetization pathways to see the likely business model options.',
      'Then review pricing and cost assumptions to see whether the model is realistic.',
      'Use projections only after the basic revenue logic makes sense.',
    ],
    nextMove: 'After you choose a monetization direction, bring the concrete work back to the Team Workshop so the team can execute it.',
  },
};

export const FALLBACK_GUIDE: GuideEntry = {
  name: 'Guide',
  emoji: 'I',
  greeting: 'Welcome.',
  purpose: 'This room has a specific purpose inside the idea workflow.',
  firstSteps: ['Look for the section that answers your immediate question first.'],
  nextMove: 'Move to the next room once you know what action should happen next.',
};

export function guideFor(roomType: string): GuideEntry {
  return Object.hasOwn(GUIDES, roomType) ? GUIDES[roomType as GuideRoomType] : FALLBACK_GUIDE;
}
