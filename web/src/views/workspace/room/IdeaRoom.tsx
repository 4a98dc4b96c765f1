/**
 * The shape every room of an idea shares (workshop, research lab, vision studio, monetization
 * hub): it loads the idea live, shows the placeholder while loading, the loader's error, the
 * sign-in and access checks, and otherwise the room's content behind the room entrance. Each
 * room records its room-opened usage event once the idea and the viewer are known.
 *
 * A room supplies its name, its usage event, who may enter and its texts, and renders its
 * content from the loaded state (`children` is called only for a viewer who may enter).
 */
import { useEffect, type ReactNode } from 'react';
import { Link, useParams } from 'react-router-dom';
import { useAuth } from '../../../core/auth/AuthContext';
import { trackEvent } from '../../../core/services/analyticsService';
import type { Idea } from '../../../core/types/idea';
import type { UserProfile } from '../../../core/types/user';
import type { AnalyticsEventType } from '../../../core/vocabulary.generated';
import { RoomEntrance } from '../../city/RoomEntrance';
import { IdeaDetailSkeleton } from '../../ideas/detail/IdeaDetailSkeleton';
import { useIdeaData, type IdeaData } from '../../ideas/detail/useIdeaData';

/** What a room's content gets: the live loader state with the idea, its owner and the viewer present. */
export interface RoomState {
  data: IdeaData;
  idea: Idea;
  icUser: UserProfile;
  viewer: UserProfile;
}

export interface IdeaRoomProps {
  /** Shown by the entrance as "Entering {roomName}...". */
  roomName: string;
  /** The room-opened usage event, such as "team_workshop_accessed". */
  usageEvent: AnalyticsEventType;
  /** Whether the signed-in viewer may enter; the others see "Access Denied". */
  mayEnter: (idea: Idea, viewer: UserProfile) => boolean;
  /** The line under "Authentication Required". */
  signInText: string;
  /** The line under "Access Denied". */
  deniedText: string;
  children: (room: RoomState) => ReactNode;
}

const LINK = 'mt-4 inline-block font-semibold text-cyan-700 hover:underline dark:text-cyan-400';

function RoomMessage({ heading, text, children }: { heading: string; text?: string; children: ReactNode }) {
  return (
    <section className="mx-auto max-w-3xl px-4 py-16 text-center">
      <h1 className="text-2xl font-bold text-slate-900 dark:text-white">{heading}</h1>
      {text !== undefined && <p className="mt-2 text-slate-600 dark:text-slate-300">{text}</p>}
      {children}
    </section>
  );
}

export function IdeaRoom({ roomName, usageEvent, mayEnter, signInText, deniedText, children }: IdeaRoomProps) {
  const { ideaId } = useParams<{ ideaId: string }>();
  const { currentUser } = useAuth();
  const data = useIdeaData(ideaId, currentUser);
  const viewerId = currentUser?.id;

  useEffect(() => {
    if (ideaId === undefined || ideaId === '' || viewerId === undefined) return;
    // Usage tracking must never disturb the room.
    trackEvent(usageEvent, viewerId, ideaId).catch(() => undefined);
  }, [usageEvent, viewerId, ideaId]);

  if (data.isLoading) return <IdeaDetailSkeleton />;
  const home = (
    <Link to="/" className={LINK}>
      Return to Dashboard
    </Link>
  );
  if (data.error !== null) return <RoomMessage heading={data.error}>{home}</RoomMessage>;
  if (data.idea === null || data.icUser === null) return <RoomMessage heading="Idea not found">{home}</RoomMessage>;
  if (currentUser === null) {
    return (
      <RoomMessage heading="Authentication Required" text={signInText}>
        <Link to="/login" className={LINK}>
          Go to Login
        </Link>
      </RoomMessage>
    );
  }
  if (!mayEnter(data.idea, currentUser)) {
    return (
      <RoomMessage heading="Access Denied" text={deniedText}>
        <Link to={`/idea/${data.idea.id}`} className={LINK}>
          ← Return to Idea
        </Link>
      </RoomMessage>
    );
  }
  return <RoomEntrance roomName={roomName}>{children({ data, idea: data.idea, icUser: data.icUser, viewer: currentUser })}</RoomEntrance>;
}
