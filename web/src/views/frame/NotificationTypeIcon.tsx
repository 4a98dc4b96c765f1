import type { ReactNode } from 'react';
import {
  AtSignIcon,
  InfoCircleIcon,
  PencilSheetIcon,
  PersonPlusIcon,
  PuzzleIcon,
  QuestionCircleIcon,
  ShareIcon,
  SpeechBubbleIcon,
  TickCircleIcon,
} from './icons';

const ICON = 'h-4 w-4';

const ICONS: Readonly<Record<string, ReactNode>> = {
  'new-assignment': <PencilSheetIcon className={`${ICON} text-cyan-500`} />,
  'help-request': <QuestionCircleIcon className={`${ICON} text-yellow-500`} />,
  'idea-joined': <PersonPlusIcon className={`${ICON} text-green-500`} />,
  'join-request': <PuzzleIcon className={`${ICON} text-blue-500`} />,
  'collaboration-request': <ShareIcon className={`${ICON} text-purple-500`} />,
  'collaboration-follow-up': <ShareIcon className={`${ICON} text-purple-500`} />,
  'collaboration-accepted': <TickCircleIcon className={`${ICON} text-teal-500`} />,
  mention: <AtSignIcon className={`${ICON} text-indigo-500`} />,
  'new-comment': <SpeechBubbleIcon className={`${ICON} text-gray-500`} />,
  announcement: <InfoCircleIcon className={`${ICON} text-cyan-500`} />,
  'account-warning': <InfoCircleIcon className={`${ICON} text-orange-500`} />,
};

/** The notification's kind as an icon in a small grey disc; unknown kinds get an empty disc. */
export function NotificationTypeIcon({ type }: { type: string }) {
  return (
    <span
      data-type={type}
      className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-gray-100 dark:bg-gray-700"
    >
      {ICONS[type] ?? null}
    </span>
  );
}
